#include "tests/editor/message_loop.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/window_capture.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using veilcast::host::captureWindow;
using veilcast::host::differingInkShare;
using veilcast::host::FixedTempoPlayHead;
using veilcast::host::keepImage;
using veilcast::host::loadBuiltPlugin;
using veilcast::host::WindowCapture;
using veilcast::testing::runMessageLoopFor;

// The plug-in's palette, as a user sees it.
const juce::Colour background { 0xFF2A2A2A };
const juce::Colour white { 0xFFDCDCDC };
const juce::Colour grey { 0xFF808080 };
const juce::Colour blue { 0xFF52B4EB };
const juce::Colour yellow { 0xFFD9E360 };
const juce::Colour red { 0xFFE65758 };

// HOME in a fresh folder for this test's process, holding the window's preference.
class PreferenceHome
{
public:
    explicit PreferenceHome (const char* storedScale)
        : folder (juce::File::createTempFile ("home"))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);

        if (storedScale != nullptr)
        {
            const auto settings = folder.getChildFile ("Zentrove/Veilcast v2/Veilcast v2.settings");
            settings.getParentDirectory().createDirectory();
            settings.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"EditorScale\" val=\"")
                                      + storedScale + "\"/>\n</PROPERTIES>\n");
        }
    }

    ~PreferenceHome() { folder.deleteRecursively(); }

    PreferenceHome (const PreferenceHome&) = delete;
    PreferenceHome& operator= (const PreferenceHome&) = delete;

private:
    const juce::File folder;
};

// The host's window with the plug-in's view in it, on the screen as a top-level window.
class HostWindow
{
public:
    explicit HostWindow (juce::AudioPluginInstance& instance)
        : editor (instance.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;

        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
    }

    ~HostWindow()
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The texts of the window drawn the plain way, with the typeface the plug-in compiles in.
class ReferenceTexts
{
public:
    ReferenceTexts()
        : typeface (juce::Typeface::createSystemTypefaceFor (BinaryData::InterRegular_otf,
                                                            static_cast<size_t> (BinaryData::InterRegular_otfSize)))
    {
    }

    // The window at the scale with only the given texts drawn on the background.
    juce::Image window (float scale, const juce::String& title, const juce::String& presetName, const juce::String& tempo) const
    {
        juce::Component panel;
        panel.setSize (516, 426);

        juce::Label titleLabel;
        titleLabel.setText (title, juce::dontSendNotification);
        titleLabel.setFont (font (13.0f));
        titleLabel.setJustificationType (juce::Justification::left);
        titleLabel.setColour (juce::Label::textColourId, grey);
        titleLabel.setBounds (15, 15, 150, 20);
        panel.addAndMakeVisible (titleLabel);

        // The Time control's name reaches six units into the tempo below it.
        juce::Label timeName;
        timeName.setText ("Time", juce::dontSendNotification);
        timeName.setFont (font (12.0f));
        timeName.setJustificationType (juce::Justification::centred);
        timeName.setColour (juce::Label::textColourId, blue);
        timeName.setBounds (30, 271, 66, 20);
        panel.addAndMakeVisible (timeName);

        NameText name (presetName, font (13.0f));
        name.setBounds (150, 15, 216, 20);
        panel.addAndMakeVisible (name);

        juce::Label tempoLabel;
        tempoLabel.setText (tempo, juce::dontSendNotification);
        tempoLabel.setFont (font (10.0f));
        tempoLabel.setJustificationType (juce::Justification::centred);
        tempoLabel.setColour (juce::Label::textColourId, blue);
        tempoLabel.setBounds (30, 285, 66, 20);
        panel.addAndMakeVisible (tempoLabel);

        juce::Image image (juce::Image::RGB, static_cast<int> (516.0f * scale), static_cast<int> (426.0f * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, false);
        return image;
    }

private:
    class NameText : public juce::Component
    {
    public:
        NameText (const juce::String& textToDraw, const juce::Font& fontToUse) : text (textToDraw), font (fontToUse) {}

        void paint (juce::Graphics& g) override
        {
            g.setColour (white);
            g.setFont (font);
            g.drawText (text, getLocalBounds().toFloat(), juce::Justification::centred, true);
        }

    private:
        juce::String text;
        juce::Font font;
    };

    juce::Font font (float points) const { return juce::Font (typeface).withPointHeight (points); }

    juce::Typeface::Ptr typeface;
};

bool hasColour (const juce::Image& image, float x, float y, float scale, juce::Colour expected)
{
    const auto pixel = image.getPixelAt (static_cast<int> (x * scale), static_cast<int> (y * scale));
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs (static_cast<int> (a) - static_cast<int> (b)) <= 12; };
    return near (pixel.getRed(), expected.getRed()) && near (pixel.getGreen(), expected.getGreen()) && near (pixel.getBlue(), expected.getBlue());
}

juce::Rectangle<int> scaled (juce::Rectangle<int> area, float scale)
{
    return area.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
}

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
