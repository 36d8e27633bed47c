/*
 * Checks how a scale factor becomes a window size, is held to its limits, and passes through the
 * "EditorScale" preference to windows opened later. The first test calls setScale on a bare
 * component; the others open real windows and compare their size with what the preferences file
 * held or the scale buttons did. Expected sizes are 516 by 426 times the scale with the fraction
 * cut off: 1.3 gives 670.8 and 553.8, hence 670 by 553.
 */
#include "editor/editor_info.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/window_fixture.h"

#include <cmath>
#include <limits>

namespace
{
using veilcast::testing::MouseDriver;
using veilcast::testing::panelOf;
using veilcast::testing::WindowTest;

// The panel's scale buttons, in its own units.
const juce::Point<float> scaleDownCentre { 10.0f, 10.0f };
// Ten units in from the panel's bottom right corner. Both points must be multiplied by the
// window's scale before a click.
const juce::Point<float> scaleUpCentre { 506.0f, 416.0f };

class WindowScale : public WindowTest
{
};

TEST (EditorInfo, SetScaleClampsToItsLimitsAndSizesTheEditorInSinglePrecision)
{
    const auto infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        float scale;
        int width;
        int height;
    } table[] = {
        { 1.0f, 516, 426 },
        { 1.3f, 670, 553 },
        { 2.0f, 1032, 852 },
        { 2.2f, 1032, 852 },
        { 0.5f, 412, 340 },
        { 0.0f, 412, 340 },
        { -1.0f, 412, 340 },
        { 0.99999982f, 515, 425 },
        { std::numeric_limits<float>::quiet_NaN(), 412, 340 },
        { infinity, 1032, 852 },
        { -infinity, 412, 340 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.scale);
        juce::Component editor;
        editor.setBounds (30, 40, 10, 10);
        zentrove::Zentrove_EditorInfo info { &editor, 516, 426, 1.0f, 0.2f, 0.8f, 2.0f };

        info.setScale (row.scale);

        // Both comparisons are false for NaN, so that row passes only if setScale replaces it with
        // a real number; its width of 412 shows that this is the lower limit.
        EXPECT_GE (info.scale, 0.8f);
        EXPECT_LE (info.scale, 2.0f);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (30, 40, row.width, row.height));
        // A new juce::Component starts hidden, so setScale itself must have shown it.
        EXPECT_TRUE (editor.isVisible());
    }
}

TEST_F (WindowScale, OpensAtTheStoredScaleClampedAndWithThePanelScaledByATransformOnly)
{
    const struct
    {
        // Null stands for no file at all, which is not the same as a useless value: the former
        // opens at 1.0, while "large" opens at the lower limit of 0.8.
        const char* stored;
        float scale;
        int width;
        int height;
    } table[] = {
        { nullptr, 1.0f, 516, 426 },
        { "1.3", 1.3f, 670, 553 },
        { "1.4", 1.4f, 722, 596 },
        { "3", 2.0f, 1032, 852 },
        { "0.5", 0.8f, 412, 340 },
        { "0", 0.8f, 412, 340 },
        { "nan", 0.8f, 412, 340 },
        { "inf", 2.0f, 1032, 852 },
        { "-inf", 0.8f, 412, 340 },
        { "1e300", 2.0f, 1032, 852 },
        { "large", 0.8f, 412, 340 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.stored == nullptr ? "absent" : row.stored);
        settingsFile().deleteFile();

        if (row.stored != nullptr)
            storeScaleText (row.stored);

        // Each instance reads the file when its window first opens.
        ZentroveTemplateAudioProcessor instance;
        // Declared after the processor so that it is destroyed first; a JUCE editor must not
        // outlive its processor.
        const auto editor = std::unique_ptr<juce::AudioProcessorEditor> (instance.createEditor());

        EXPECT_EQ (editor->getWidth(), row.width);
        EXPECT_EQ (editor->getHeight(), row.height);
        EXPECT_FALSE (editor->isResizable());

        auto& panel = panelOf (*editor);
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 516, 426));
        EXPECT_TRUE (panel.getTransform() == juce::AffineTransform::scale (row.scale));
    }
}

TEST_F (WindowScale, AFileThatCannotBeReadOpensAtOneAndScalingLeavesItAlone)
{
    // Plain text, which the preferences reader does not accept: had the 1.6 been taken, the window
    // would open 825 wide and not 516.
    veilcast::testing::writeFile (settingsFile(), "EditorScale = 1.6");
    auto editor = openEditor();
    EXPECT_EQ (editor->getBounds().getWidth(), 516);

    MouseDriver mouse (*editor);
    mouse.click (scaleUpCentre);

    EXPECT_EQ (editor->getWidth(), 619);
    EXPECT_EQ (settingsFile().loadFileAsString(), "EditorScale = 1.6");
}

TEST_F (WindowScale, EveryPressStepsTheScaleAndWritesItEvenAtALimit)
{
    // From 1.0 up to the top, one press at the top, five down (float error makes the fifth
    // 0.99999982, one unit short of the base size), the step to the bottom and one press there.
    // The file holds the float widened to double, in JUCE's text for a double.
    const struct
    {
        bool up;
        int width;
        int height;
        float scale;
        // Null where only the number is compared. The step down from 0.99999982 would reach about
        // 0.7999998, just under the lower limit, so the text expected there is that of the limit
        // itself.
        const char* text;
    } table[] = {
        { true, 619, 511, 1.2f, "1.200000047683716" },
        { true, 722, 596, 1.4000001f, nullptr },
        { true, 825, 681, 1.6000001f, nullptr },
        { true, 928, 766, 1.8000002f, nullptr },
        { true, 1032, 852, 2.0f, "2.0" },
        { true, 1032, 852, 2.0f, "2.0" },
        { false, 928, 766, 1.8f, nullptr },
        { false, 825, 681, 1.6f, nullptr },
        { false, 722, 596, 1.4f, nullptr },
        { false, 619, 511, 1.2f, nullptr },
        { false, 515, 425, 0.99999982f, "0.9999998211860657" },
        { false, 412, 340, 0.8f, "0.800000011920929" },
        { false, 412, 340, 0.8f, "0.800000011920929" },
    };

    auto editor = openEditor();
    MouseDriver mouse (*editor);
    auto step = 0;

    for (const auto& row : table)
    {
        SCOPED_TRACE ("press " + juce::String (++step));
        // Recovered from a truncated width, the scale comes out slightly low: 928 / 516 is about
        // 1.7984 for a true 1.8. A click on the upper button then lands near 505.6 in panel units,
        // close enough to 506.
        const auto scale = static_cast<float> (editor->getWidth()) / 516.0f;
        mouse.click ((row.up ? scaleUpCentre : scaleDownCentre) * scale);

        EXPECT_EQ (editor->getWidth(), row.width);
        EXPECT_EQ (editor->getHeight(), row.height);
        // This tolerance cannot tell 0.99999982 from 1.0; the width of 515 and the exact text do
        // that.
        EXPECT_NEAR (storedScale(), static_cast<double> (row.scale), 1.0e-6);

        if (row.text != nullptr)
        {
            EXPECT_EQ (storedScaleText(), row.text);
        }

        EXPECT_EQ (panelOf (*editor).getBounds(), juce::Rectangle<int> (0, 0, 516, 426));
    }

    // Read back, the five steps down give the same window again.
    ZentroveTemplateAudioProcessor another;
    // Stored only after the instance exists: the last press left 0.8 in the file, so a value read
    // at construction would open the window 412 wide.
    storeScaleText ("0.9999998211860657");
    const auto reopened = std::unique_ptr<juce::AudioProcessorEditor> (another.createEditor());
    EXPECT_EQ (reopened->getWidth(), 515);
    EXPECT_EQ (reopened->getHeight(), 425);
}

TEST_F (WindowScale, AReopenedWindowAndAnotherInstanceOpenAtTheScaleLastWritten)
{
    {
        auto editor = openEditor();
        MouseDriver mouse (*editor);
        mouse.click (scaleUpCentre);
        mouse.click (scaleUpCentre * (619.0f / 516.0f));
        EXPECT_EQ (editor->getWidth(), 722);
    }

    auto reopened = openEditor();
    EXPECT_EQ (reopened->getWidth(), 722);
    EXPECT_EQ (reopened->getHeight(), 596);

    // This instance has had no window yet, so its 722 has to come from the file.
    ZentroveTemplateAudioProcessor another;
    const auto anotherEditor = std::unique_ptr<juce::AudioProcessorEditor> (another.createEditor());
    EXPECT_EQ (anotherEditor->getWidth(), 722);

    // One step down from a stored 1.3 gives 1.1.
    storeScaleText ("1.3");
    ZentroveTemplateAudioProcessor third;
    const auto thirdEditor = std::unique_ptr<juce::AudioProcessorEditor> (third.createEditor());
    EXPECT_EQ (thirdEditor->getWidth(), 670);
    MouseDriver mouse (*thirdEditor);
    mouse.click (scaleDownCentre * 1.3f);
    // The step counts from the stored value and does not snap to 1.2 or 1.0: 516 times 1.1 is
    // 567.6, hence 567.
    EXPECT_EQ (thirdEditor->getWidth(), 567);
    EXPECT_EQ (thirdEditor->getHeight(), 468);
}
} // namespace
