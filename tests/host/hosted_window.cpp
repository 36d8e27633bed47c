/*
 * Prepares what a window test compares: a temporary home folder that can hold a stored editor
 * scale, a desktop window made from the plug-in's editor, and a software-drawn image of the texts
 * expected in it. The home has to be in place before the settings are looked up, because it works
 * by changing HOME for the process. The editor goes on the desktop first and becomes visible
 * through a separate call. The reference image and the colour and area helpers take the same
 * scale, so one set of layout coordinates serves every window size.
 */
#include "tests/host/hosted_window.h"

#include <BinaryData.h>

#include <cstdlib>

namespace veilcast::host
{
// The extern declarations in the header give these constants external linkage, which a const at
// namespace scope would otherwise lack.
const juce::Colour background { 0xFF2A2A2A };
const juce::Colour white { 0xFFDCDCDC };
const juce::Colour grey { 0xFF808080 };
const juce::Colour blue { 0xFF52B4EB };
const juce::Colour yellow { 0xFFD9E360 };
const juce::Colour red { 0xFFE65758 };

PreferenceHome::PreferenceHome (const char* storedScale)
    : folder (juce::File::createTempFile ("home"))
{
    folder.createDirectory();
    // The last argument replaces a HOME that is already set. Code that read HOME earlier keeps the
    // old path.
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);

    if (storedScale != nullptr)
    {
        const auto settings = folder.getChildFile ("Zentrove/Veilcast v2/Veilcast v2.settings");
        settings.getParentDirectory().createDirectory();
        // The scale goes into the attribute unescaped, so it must not hold quotes or markup.
        settings.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"EditorScale\" val=\"")
                                  + storedScale + "\"/>\n</PROPERTIES>\n");
    }
}

PreferenceHome::~PreferenceHome()
{
    folder.deleteRecursively();
}

HostWindow::HostWindow (juce::AudioPluginInstance& instance)
    : editor (instance.createEditorIfNeeded())
{
    // An instance without an editor leaves the pointer null. The destructor allows for that but
    // show() does not, so check editor before calling it.
    if (editor == nullptr)
        return;

    editor->setTopLeftPosition (20, 20);
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
}

void HostWindow::show()
{
    // Showing it attaches the plug-in's view.
    editor->setVisible (true);
}

HostWindow::~HostWindow()
{
    // The native window goes while the editor still exists; the unique_ptr deletes the editor
    // after this body.
    if (editor != nullptr)
        editor->removeFromDesktop();
}

namespace
{
    // Draws into its full bounds, without the border a juce::Label keeps around its text.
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

    void placeLabel (juce::Component& panel, juce::Label& label, const juce::String& text, const juce::Font& font,
                     juce::Justification justification, juce::Colour colour, juce::Rectangle<int> bounds)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (font);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, colour);
        label.setBounds (bounds);
        // The panel does not own the label, so the label has to live until the panel is painted.
        panel.addAndMakeVisible (label);
    }
} // namespace

ReferenceTexts::ReferenceTexts()
    : typeface (juce::Typeface::createSystemTypefaceFor (BinaryData::InterRegular_otf, static_cast<size_t> (BinaryData::InterRegular_otfSize)))
{
}

juce::Font ReferenceTexts::font (float points) const
{
    return juce::Font (typeface).withPointHeight (points);
}

juce::Image ReferenceTexts::window (float scale, const juce::String& title, const juce::String& presetName, const juce::String& tempo) const
{
    juce::Component panel;
    panel.setSize (516, 426);

    juce::Label titleLabel;
    placeLabel (panel, titleLabel, title, font (13.0f), juce::Justification::left, grey, { 15, 15, 150, 20 });
    juce::Label timeName;
    placeLabel (panel, timeName, "Time", font (12.0f), juce::Justification::centred, blue, { 30, 271, 66, 20 });
    juce::Label tempoLabel;
    placeLabel (panel, tempoLabel, tempo, font (10.0f), juce::Justification::centred, blue, { 30, 285, 66, 20 });

    NameText name (presetName, font (13.0f));
    name.setBounds (150, 15, 216, 20);
    panel.addAndMakeVisible (name);

    // Fractions are cut off: at scale 1.25 the size is 645 by 532, from 532.5.
    juce::Image image (juce::Image::RGB, static_cast<int> (516.0f * scale), static_cast<int> (426.0f * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    panel.paintEntireComponent (g, false);
    return image;
}

bool hasColour (const juce::Image& image, float x, float y, float scale, juce::Colour expected)
{
    const auto pixel = image.getPixelAt (static_cast<int> (x * scale), static_cast<int> (y * scale));
    // A channel may be off by 12: for the 82 of blue's red channel, 70 to 94 pass.
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs (static_cast<int> (a) - static_cast<int> (b)) <= 12; };
    return near (pixel.getRed(), expected.getRed()) && near (pixel.getGreen(), expected.getGreen()) && near (pixel.getBlue(), expected.getBlue());
}

juce::Rectangle<int> scaled (juce::Rectangle<int> area, float scale)
{
    // Rounds outward: { 15, 15, 150, 20 } at 1.25 reaches from 18.75 to 206.25 across and 43.75
    // down, which gives { 18, 18, 189, 26 }.
    return area.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
}
} // namespace veilcast::host
