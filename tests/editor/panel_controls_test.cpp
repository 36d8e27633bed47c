/*
 * Tests the controls as the real window wires them up. Mouse events enter at window positions, so
 * a press shows both that a control lies where it is expected and that it drives its own
 * parameter. Children fetched by index are rendered one at a time for the pixel checks. The
 * restore test goes the other way, from a host's state through the message loop to the drawing of
 * each child.
 */
#include "editor/colours.h"
#include "tests/editor/message_loop.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/parameter_recorder.h"
#include "tests/editor/render.h"
#include "tests/editor/window_fixture.h"

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

namespace
{
using veilcast::testing::isBlank;
using veilcast::testing::isInk;
using veilcast::testing::MouseDriver;
using veilcast::testing::panelOf;
using veilcast::testing::ParameterRecorder;
using veilcast::testing::renderComponent;
using veilcast::testing::sameRows;
using veilcast::testing::WindowTest;

class PanelControls : public WindowTest
{
protected:
    // Keyed by parameter ID, so that two snapshots can be compared entry by entry. A parameter
    // that is not a RangedAudioParameter is left out.
    std::map<juce::String, float> normalisedValues()
    {
        std::map<juce::String, float> values;

        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->getParameterID()] = ranged->getValue();

        return values;
    }
};

TEST_F (PanelControls, EachControlMovesItsOwnParameterAndNoOtherInOneGesture)
{
    const struct
    {
        const char* parameterID;
        // Where the press lands, in the window at scale 1.0, and how far the mouse then goes up
        // (down for the two levels that start at the top of their range).
        juce::Point<float> press;
        float up;
    } table[] = {
        { "TimeNumerator", { 63.0f, 230.0f }, 30.0f },
        { "TimeDenominator", { 63.0f, 260.0f }, 30.0f },
        { "Bounces", { 141.0f, 243.0f }, 10.0f },
        { "Mode", { 200.0f, 243.0f }, 0.0f },
        { "Fade", { 237.0f, 243.0f }, 0.0f },
        { "Feedback", { 297.0f, 243.0f }, 10.0f },
        { "Damping", { 375.0f, 243.0f }, 10.0f },
        { "Spread", { 453.0f, 243.0f }, 10.0f },
        { "Frequency", { 63.0f, 341.0f }, 10.0f },
        { "Depth", { 141.0f, 341.0f }, 10.0f },
        { "Stereo", { 219.0f, 341.0f }, 10.0f },
        { "Input", { 297.0f, 341.0f }, -10.0f },
        { "Send", { 375.0f, 341.0f }, -10.0f },
        { "Return", { 453.0f, 341.0f }, 10.0f },
    };

    auto editor = openEditor();
    MouseDriver mouse (*editor);

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.parameterID);
        ParameterRecorder recorder (*processor.getValueTreeState().getParameter (row.parameterID));
        // One window serves all rows and the changes of earlier rows stay, so each row needs a
        // snapshot of its own.
        const auto before = normalisedValues();

        mouse.press (row.press);
        // Window y grows downwards: 10 up from 341 is 331, while the -10 of Input leads to 351.
        // Mode and Fade have 0, so pressing and releasing in place must be enough to change them.
        mouse.dragTo (row.press.translated (0.0f, -row.up));
        mouse.release();

        const auto after = normalisedValues();

        for (const auto& [parameterID, value] : before)
        {
            // The others are compared without a tolerance, since a control that leaves them alone
            // cannot alter even the last digit.
            if (parameterID == row.parameterID)
                EXPECT_NE (after.at (parameterID), value);
            else
                EXPECT_EQ (after.at (parameterID), value) << parameterID;
        }

        EXPECT_EQ (recorder.sequence(), "begin value end");
    }
}

TEST_F (PanelControls, DampingAndSpreadDrawTheirCentreMarkAndTheOtherKnobsNone)
{
    auto editor = openEditor();
    auto& panel = panelOf (*editor);

    const struct
    {
        int child;
        const char* name;
        bool marked;
    } table[] = {
        { 12, "bounces", false }, { 21, "feedback", false }, { 24, "damping", true }, { 27, "spread", true },
        { 30, "frequency", false }, { 45, "return", false },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        auto& knob = *panel.getChildComponent (row.child);
        const auto image = renderComponent (knob, juce::String ("panel_knob_") + row.name);
        // Asked of each knob, so the check holds whichever colour the panel gave it.
        const auto colour = knob.findColour (zentrove::Zentrove_Knob::knobColourId);

        // The 2 x 2 mark at (32, 1), above the disc.
        if (row.marked)
            EXPECT_TRUE (isInk (image, 32, 1, colour) && isInk (image, 33, 2, colour));
        else
            EXPECT_TRUE (isBlank (image, 32, 1) && isBlank (image, 33, 2));
    }
}

TEST_F (PanelControls, TheBouncesKnobDrawsItsValueOnTheParametersSteps)
{
    auto editor = openEditor();
    MouseDriver mouse (*editor);
    auto& bounces = *panelOf (*editor).getChildComponent (12);
    const auto before = renderComponent (bounces, "panel_bounces_12");

    // Five pixels up add 0.015, not enough to reach 13 bounces: drawn unsnapped, the pointer
    // would have moved by more than a pixel.
    mouse.press ({ 141.0f, 243.0f });
    for (int pixel = 1; pixel <= 5; ++pixel)
        mouse.dragTo ({ 141.0f, 243.0f - static_cast<float> (pixel) });
    mouse.release();

    // Asserted before the pictures are compared, because at another value the pointer would
    // rightly be elsewhere.
    ASSERT_EQ (processor.getValueTreeState().getRawParameterValue ("Bounces")->load(), 12.0f);
    EXPECT_TRUE (sameRows (before, renderComponent (bounces, "panel_bounces_12_after_drag"), 0, 66));
}

TEST_F (PanelControls, AHostStateRestoredWhileTheWindowIsOpenReachesEveryControlAndTheName)
{
    veilcast::testing::setNonDefaultValues (processor);
    juce::MemoryBlock changed;
    processor.getStateInformation (changed);

    // Back to the defaults, then the window opens.
    ZentroveTemplateAudioProcessor fresh;
    // A second, untouched processor provides the default state, so the window opens on values that
    // the changed state will replace.
    juce::MemoryBlock defaults;
    fresh.getStateInformation (defaults);
    processor.setStateInformation (defaults.getData(), static_cast<int> (defaults.getSize()));

    auto editor = openEditor();
    auto& panel = panelOf (*editor);
    auto& tempoLabel = dynamic_cast<juce::Label&> (*panel.getChildComponent (11));
    // The tempo text may arrive only after messages have run. Without this wait the label could be
    // rendered empty now and filled later, and would then count as changed although the restore
    // does not touch it.
    ASSERT_TRUE (veilcast::testing::runMessageLoopUntil ([&] { return tempoLabel.getText().isNotEmpty(); }));

    auto before = std::vector<juce::Image>();
    for (int index = 0; index < panel.getNumChildComponents(); ++index)
        before.push_back (renderComponent (*panel.getChildComponent (index), "restore_before_" + juce::String (index)));

    // The restored state names a user preset, so the name changes too.
    auto xml = juce::AudioProcessor::getXmlFromBinary (changed.getData(), static_cast<int> (changed.getSize()));
    ASSERT_NE (xml, nullptr);
    // Set by hand on top of the changed values, so that the preset name, child 0, has a reason to
    // be drawn differently.
    xml->setAttribute ("presetPath", "~/.local/share/Zentrove/Veilcast v2/Presets/User/Night Drive.zt");
    juce::MemoryBlock restored;
    juce::AudioProcessor::copyXmlToBinary (*xml, restored);

    // From another thread, as hosts may restore.
    std::thread host ([&] { processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize())); });
    host.join();
    // The restore ran on another thread, so the controls hear of it on the message thread only
    // once the loop runs. Rendering earlier could still show the old values.
    veilcast::testing::runMessageLoopFor (200);

    // Every control, value label, the canvas and the name are drawn anew; the glyph buttons and
    // the plain labels (title, names, tempo) are bound to nothing.
    const std::vector<int> glyphButtons { 1, 2, 3, 4, 5, 6 };

    for (int index = 0; index < panel.getNumChildComponents(); ++index)
    {
        SCOPED_TRACE ("child " + juce::String (index));
        const auto after = renderComponent (*panel.getChildComponent (index), "restore_after_" + juce::String (index));
        auto* child = panel.getChildComponent (index);
        const auto isGlyphButton = std::find (glyphButtons.begin(), glyphButtons.end(), index) != glyphButtons.end();
        // A Zentrove_Label is also a juce::Label, so it takes both casts to tell a plain label
        // from a bound one.
        const auto isPlainLabel = dynamic_cast<juce::Label*> (child) != nullptr && dynamic_cast<zentrove::Zentrove_Label*> (child) == nullptr;

        // The whole height is compared, so one differing row is enough to count as a change. Each
        // child outside the two groups must change, which means the non-default values have to
        // look different from the defaults.
        if (isGlyphButton || isPlainLabel)
            EXPECT_TRUE (sameRows (before[static_cast<size_t> (index)], after, 0, after.getHeight()));
        else
            EXPECT_FALSE (sameRows (before[static_cast<size_t> (index)], after, 0, after.getHeight()));
    }
}
} // namespace
