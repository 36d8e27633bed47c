/*
 * Drives one knob in a window of its own and checks the parameter's value, the order of gesture
 * calls that the host hears, and the pixels drawn. The fixture supplies the processor and its
 * parameter tree, makeKnob() builds a knob on one parameter, MouseDriver feeds it, and
 * ParameterRecorder notes what reaches the host. The expected numbers rest on a rate of 0.003 of
 * the normalised range per pixel, or a tenth of that with Shift.
 */
#include "editor/colours.h"
#include "editor/knob.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/parameter_recorder.h"
#include "tests/editor/parameter_tree_fixture.h"
#include "tests/editor/render.h"

namespace
{
using veilcast::testing::isBlank;
using veilcast::testing::isInk;
using veilcast::testing::MouseDriver;
using veilcast::testing::ParameterRecorder;
using veilcast::testing::renderComponent;

// Differs from the white of the disc and the dots, so a pixel check can tell the pointer from what
// lies around it.
const juce::Colour pointerColour { 0xFFFF0000 };
const juce::Point<float> centre { 33.0f, 33.0f };

class Knob : public veilcast::testing::ParameterTreeTest
{
protected:
    std::unique_ptr<zentrove::Zentrove_Knob> makeKnob (const juce::String& parameterID)
    {
        auto knob = std::make_unique<zentrove::Zentrove_Knob> (tree, parameterID);
        // The pixel positions in these tests hold only for this size, whose middle is (33, 33).
        knob->setSize (66, 66);
        knob->setColour (zentrove::Zentrove_Knob::pointerColourId, pointerColour);
        return knob;
    }
};

class InteractionCounter : public zentrove::Zentrove_Knob::Listener
{
public:
    void knobInteracted (zentrove::Zentrove_Knob*) override { ++count; }
    int count = 0;
};

// Ten pixels up from 0.5 add 10 x 0.003 and give 0.53; with Shift they add 0.003 in all and give
// 0.503. If each event were measured from the press, the two would add 5 and 10 pixels and end at
// 0.545.
TEST_F (Knob, DragsMoveItByStepsPerPixelAsOneGesture)
{
    const struct
    {
        const char* name;
        juce::ModifierKeys keys;
        float pixelsUp;
        float expected;
    } table[] = {
        { "up", {}, 10.0f, 0.53f },
        { "up with Shift", juce::ModifierKeys::shiftModifier, 10.0f, 0.503f },
        { "down", {}, -10.0f, 0.47f },
        { "down with Shift", juce::ModifierKeys::shiftModifier, -10.0f, 0.497f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        setPlain ("Feedback", 50.0f);
        auto knob = makeKnob ("Feedback");
        MouseDriver mouse (*knob);
        ParameterRecorder host (parameter ("Feedback"));

        // Two events: the movement counts from the previous event, not from the press.
        mouse.press (centre, row.keys);
        mouse.dragTo (centre.translated (0.0f, -row.pixelsUp / 2.0f));
        mouse.dragTo (centre.translated (0.0f, -row.pixelsUp));
        mouse.release();

        // One value for each drag event and none for the press, all inside a single gesture.
        EXPECT_EQ (host.sequence(), "begin value value end");
        EXPECT_NEAR (parameter ("Feedback").getValue(), row.expected, 1.0e-5f);
    }
}

TEST_F (Knob, TravelPastAnEndIsLost)
{
    auto knob = makeKnob ("Feedback");
    MouseDriver mouse (*knob);

    mouse.press (centre);
    mouse.dragTo (centre.translated (0.0f, -400.0f));
    EXPECT_EQ (parameter ("Feedback").getValue(), 1.0f);

    // The 400 pixels up added 1.2 to the default 0.5, a surplus of 0.7 past the end. Were it
    // remembered, ten pixels back would still leave 1.0 here, not 0.97.
    mouse.dragTo (centre.translated (0.0f, -390.0f));
    mouse.release();
    EXPECT_NEAR (parameter ("Feedback").getValue(), 0.97f, 1.0e-5f);
}

// The value starts at 80 and must end at 50, the default, although the drag that follows would
// otherwise add 30 x 0.003 = 0.09 of the range. The first click of a double-click leaves a gesture
// without a value; the second press resets inside a gesture of its own.
TEST_F (Knob, DoubleClickAndAltClickResetInsideTheirGestureAndIgnoreTheDrag)
{
    const struct
    {
        const char* name;
        bool doubleClick;
        const char* expectedSequence;
    } table[] = {
        { "double-click", true, "begin end begin value end" },
        { "Alt-click", false, "begin value end" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        setPlain ("Feedback", 80.0f);
        auto knob = makeKnob ("Feedback");
        MouseDriver mouse (*knob);
        ParameterRecorder host (parameter ("Feedback"));

        if (row.doubleClick)
            mouse.doubleClickAndHold (centre);
        else
            mouse.press (centre, juce::ModifierKeys::altModifier);

        mouse.dragTo (centre.translated (0.0f, -30.0f));
        mouse.release();

        EXPECT_EQ (host.sequence(), row.expectedSequence);
        EXPECT_EQ (plain ("Feedback"), 50.0f);
    }
}

// The knob has to keep the unrounded sum of the drags. Five events of one pixel add 0.015, which
// still rounds to 12; the sixth makes it 0.018, which rounds to 13. If each event started again
// from the snapped value, a slow drag would never leave 12.
TEST_F (Knob, StepsOfBouncesComeOnlyWhenTheDragsAddUpToTheNextWholeValue)
{
    auto knob = makeKnob ("Bounces");
    knob->enableSnapToSteps();
    MouseDriver mouse (*knob);
    ParameterRecorder host (parameter ("Bounces"));
    const auto atTwelve = renderComponent (*knob, "knob_bounces_12");

    mouse.press (centre);

    for (int pixel = 1; pixel <= 5; ++pixel)
        mouse.dragTo (centre.translated (0.0f, static_cast<float> (-pixel)));

    EXPECT_EQ (plain ("Bounces"), 12.0f);
    EXPECT_EQ (host.sequence(), "begin");
    // Drawn on the step, not at the unrounded sum of the drags.
    EXPECT_TRUE (veilcast::testing::sameRows (renderComponent (*knob, "knob_bounces_12_after_five_pixels"), atTwelve, 0, 66));

    mouse.dragTo (centre.translated (0.0f, -6.0f));
    mouse.release();

    EXPECT_EQ (plain ("Bounces"), 13.0f);
    EXPECT_EQ (host.sequence(), "begin value end");
    EXPECT_FALSE (veilcast::testing::sameRows (renderComponent (*knob, "knob_bounces_13"), atTwelve, 0, 66));
}

// A click counts twice, for the press and the release; then a press, two drags and a release bring
// the count to 2 + 4 = 6. The movement that the driver sends ahead of each press is not counted.
TEST_F (Knob, TellsItsListenersAfterEveryMouseEvent)
{
    auto knob = makeKnob ("Feedback");
    InteractionCounter counter;
    knob->addListener (&counter);
    MouseDriver mouse (*knob);

    mouse.click (centre);
    EXPECT_EQ (counter.count, 2);

    mouse.press (centre);
    mouse.dragTo (centre.translated (0.0f, -1.0f));
    mouse.dragTo (centre.translated (0.0f, -2.0f));
    mouse.release();
    EXPECT_EQ (counter.count, 6);
    knob->removeListener (&counter);
}

TEST_F (Knob, DrawsThePointerAtTheValuesAngle)
{
    // Pixels at the pointer's centre for 0, 0.5 and 1: low left, top, low right.
    const juce::Point<int> pointerAt[] = { { 20, 46 }, { 32, 14 }, { 46, 45 } };
    const float values[] = { 0.0f, 0.5f, 1.0f };

    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (values[index]);
        auto knob = makeKnob ("Feedback");
        parameter ("Feedback").setValueNotifyingHost (values[index]);
        const auto image = renderComponent (*knob, "knob_feedback_" + juce::String (values[index]));

        for (int other = 0; other < 3; ++other)
        {
            // All three positions are checked for each value: red only where this value points,
            // white where the other two would.
            const auto colour = other == index ? pointerColour : zentrove::Colours::white;
            EXPECT_TRUE (isInk (image, pointerAt[other].x, pointerAt[other].y, colour)) << other;
        }

        // The start and end dots below the disc.
        EXPECT_TRUE (isInk (image, 9, 53, zentrove::Colours::white));
        EXPECT_TRUE (isInk (image, 56, 53, zentrove::Colours::white));
        EXPECT_TRUE (isBlank (image, 33, 1));
    }
}

TEST_F (Knob, DrawsTheCentreMarkOnlyWhenAsked)
{
    auto knob = makeKnob ("Damping");
    knob->enableCentreMark();
    const auto image = renderComponent (*knob, "knob_damping_centre_mark");

    // Two opposite corners of the 2 x 2 mark; the blank pixels checked next lie on either side of
    // it.
    for (const auto& pixel : { juce::Point<int> (32, 1), juce::Point<int> (33, 2) })
        EXPECT_TRUE (isInk (image, pixel.x, pixel.y, zentrove::Colours::white));

    EXPECT_TRUE (isBlank (image, 30, 2));
    EXPECT_TRUE (isBlank (image, 35, 2));
    // Damping's default is the middle: the pointer points up.
    EXPECT_TRUE (isInk (image, 32, 14, pointerColour));
}

// Without a parameter the pointer starts at the low left, the position of 0. Dragging 500 pixels
// up would add 1.5, so it stops at the low right, the position of 1, and the Alt-click leaves it
// there.
TEST_F (Knob, UnboundShowsZeroAndItsDragsMoveOnlyTheDrawing)
{
    auto knob = makeKnob ("NoSuchParameter");
    MouseDriver mouse (*knob);
    std::vector<std::unique_ptr<ParameterRecorder>> hosts;

    for (auto* each : processor.getParameters())
        hosts.push_back (std::make_unique<ParameterRecorder> (*each));

    EXPECT_TRUE (isInk (renderComponent (*knob, "knob_unbound"), 20, 46, pointerColour));

    mouse.press (centre);
    mouse.dragTo (centre.translated (0.0f, -500.0f));
    mouse.release();
    mouse.click (centre, juce::ModifierKeys::altModifier);

    EXPECT_TRUE (isInk (renderComponent (*knob, "knob_unbound_dragged"), 46, 45, pointerColour));

    for (const auto& host : hosts)
        EXPECT_EQ (host->sequence(), "");
}
} // namespace
