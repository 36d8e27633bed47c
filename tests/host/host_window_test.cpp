#include "tests/editor/message_loop.h"
#include "tests/editor/render.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/hosted_window.h"
#include "tests/host/window_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace veilcast::host;
using veilcast::testing::keepImage;
using veilcast::testing::runMessageLoopFor;

struct ScaleCase
{
    const char* stored;
    float scale;
    int width;
    int height;
    const char* imageName;
};

class HostedWindow : public ::testing::TestWithParam<ScaleCase>
{
};

// The window as a user sees it: opened by a host from the built bundle, at the stored scale,
// with the host at 128.5 BPM. The screenshots stay next to the control renders.
TEST_P (HostedWindow, ShowsEveryPartInItsPlaceAtTheStoredScale)
{
    const auto& example = GetParam();
    const PreferenceHome home (example.stored);
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);

    FixedTempoPlayHead playHead (128.5);
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);

    HostWindow window (*instance);
    ASSERT_NE (window.editor, nullptr);
    window.show();

    const ReferenceTexts references;
    const auto expected = references.window (example.scale, "Veilcast 2.0.3", "Default", "128.50 BPM");
    const auto tempoArea = scaled ({ 30, 285, 66, 20 }, example.scale);

    // The plug-in paints on its own schedule, and its tempo display follows within a tick.
    WindowCapture capture;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        runMessageLoopFor (100);
        capture = captureWindow (*window.editor);

        if (capture.pixels.isValid() && capture.pixels.getWidth() == expected.getWidth()
            && differingInkShare (capture.pixels, expected, tempoArea, background) < 0.02f)
            break;
    }

    ASSERT_TRUE (capture.pixels.isValid());
    keepImage (capture.pixels, example.imageName);

    // The host's window, the embedded window and the plug-in's own all have the window's size.
    EXPECT_EQ (window.editor->getWidth(), example.width);
    EXPECT_EQ (window.editor->getHeight(), example.height);
    ASSERT_GE (capture.windowSizes.size(), 2u);
    for (const auto& shown : capture.windowSizes)
    {
        EXPECT_EQ (shown.getWidth(), example.width) << shown.toString();
        EXPECT_EQ (shown.getHeight(), example.height) << shown.toString();
    }

    // The texts, drawn as the plain reference draws them, and unlike a wrong text.
    const auto titleArea = scaled ({ 15, 15, 150, 20 }, example.scale);
    const auto nameArea = scaled ({ 150, 15, 216, 20 }, example.scale);
    EXPECT_LT (differingInkShare (capture.pixels, expected, titleArea, background), 0.02f);
    EXPECT_LT (differingInkShare (capture.pixels, expected, nameArea, background), 0.02f);
    EXPECT_LT (differingInkShare (capture.pixels, expected, tempoArea, background), 0.02f);

    const auto wrong = references.window (example.scale, "Veilcast 2.0.4", "Night Drive", "120.00 BPM");
    EXPECT_GT (differingInkShare (capture.pixels, wrong, titleArea, background), 0.05f);
    EXPECT_GT (differingInkShare (capture.pixels, wrong, nameArea, background), 0.05f);
    EXPECT_GT (differingInkShare (capture.pixels, wrong, tempoArea, background), 0.05f);

    const auto scale = example.scale;
    const auto& image = capture.pixels;
    // A knob's disc at its centre in each row and colour group.
    EXPECT_TRUE (hasColour (image, 141.0f, 243.0f, scale, blue));
    EXPECT_TRUE (hasColour (image, 453.0f, 243.0f, scale, blue));
    EXPECT_TRUE (hasColour (image, 63.0f, 341.0f, scale, yellow));
    EXPECT_TRUE (hasColour (image, 219.0f, 341.0f, scale, yellow));
    EXPECT_TRUE (hasColour (image, 297.0f, 341.0f, scale, red));
    EXPECT_TRUE (hasColour (image, 453.0f, 341.0f, scale, red));
    // The canvas: the outermost outline's top edge, and nothing just above it or between it
    // and the next of the twelve outlines (anchored at the bottom in mode Down).
    EXPECT_TRUE (hasColour (image, 258.0f, 61.0f, scale, blue));
    EXPECT_TRUE (hasColour (image, 258.0f, 58.0f, scale, background));
    EXPECT_TRUE (hasColour (image, 258.0f, 66.0f, scale, background));
    EXPECT_TRUE (hasColour (image, 37.0f, 120.0f, scale, blue));
    // The scale buttons' corners, grey, in opposite corners; background elsewhere.
    EXPECT_TRUE (hasColour (image, 7.0f, 10.0f, scale, grey));
    EXPECT_TRUE (hasColour (image, 509.0f, 415.0f, scale, grey));
    EXPECT_TRUE (hasColour (image, 5.0f, 120.0f, scale, background));
    EXPECT_TRUE (hasColour (image, 258.0f, 200.0f, scale, background));

    // The host may try to resize the window; the plug-in's view keeps its size.
    window.editor->setSize (example.width + 200, example.height + 100);
    runMessageLoopFor (200);
    const auto afterResize = captureWindow (*window.editor);
    ASSERT_GE (afterResize.windowSizes.size(), 2u);

    for (size_t index = 1; index < afterResize.windowSizes.size(); ++index)
    {
        EXPECT_EQ (afterResize.windowSizes[index].getWidth(), example.width);
        EXPECT_EQ (afterResize.windowSizes[index].getHeight(), example.height);
    }

    window.editor.reset();
    instance->releaseResources();
    instance->setPlayHead (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Scales,
                          HostedWindow,
                          ::testing::Values (ScaleCase { nullptr, 1.0f, 516, 426, "host_window_scale_1_0" },
                                             ScaleCase { "2.0", 2.0f, 1032, 852, "host_window_scale_2_0" }),
                          [] (const auto& scaleCase) { return "Width" + std::to_string (scaleCase.param.width); });
} // namespace
