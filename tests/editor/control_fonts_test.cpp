/*
 * Finds out which font a control draws with by comparing its rendering with the same text drawn
 * directly into an image of the same size. The picture in the expected font has to match, and a
 * picture in another font has to differ, which shows that the comparison can tell fonts apart.
 * Each reference is a callback that draws only shapes and text, so one callback serves several
 * fonts.
 */
#include "editor/colours.h"
#include "editor/fonts.h"
#include "editor/ratio_knob.h"
#include "editor/text_button.h"
#include "tests/editor/parameter_tree_fixture.h"
#include "tests/editor/render.h"

namespace
{
using veilcast::testing::renderComponent;
using veilcast::testing::sameRows;

juce::Image drawnWith (const juce::Font& font, int width, int height, const std::function<void (juce::Graphics&)>& draw, const juce::String& name)
{
    // Starts out cleared to transparent, and the software type keeps the pixels in ordinary memory
    // instead of a native image.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // The inner scope ends the drawing context before the image is kept and returned. Colour
        // and font are set before the callback runs, so a callback that changed either would
        // defeat the comparison.
        juce::Graphics g (image);
        g.setColour (zentrove::Colours::white);
        g.setFont (font);
        draw (g);
    }

    veilcast::testing::keepImage (image, name);
    return image;
}

using ControlFonts = veilcast::testing::ParameterTreeTest;

TEST_F (ControlFonts, TheRatioKnobDrawsItsDigitsInTheTimeFont)
{
    setPlain ("TimeNumerator", 16.0f);
    setPlain ("TimeDenominator", 3.0f);
    zentrove::Zentrove_RatioKnob knob (tree, "TimeNumerator", "TimeDenominator");
    knob.setSize (66, 66);
    const auto drawn = renderComponent (knob, "ratio_knob_font");

    // The ring, the bar and the two numbers, drawn the plain way with a given font.
    const auto reference = [] (juce::Graphics& g)
    {
        g.drawEllipse (7.0f, 7.0f, 52.0f, 52.0f, 2.0f);
        g.fillRoundedRectangle (20.0f, 33.0f, 26.0f, 2.0f, 1.0f);
        // Both numbers are centred in the knob's full square, moved 11 units up or down. Their
        // centres fall at y = 33 - 11 = 22 and 33 + 11 = 44, on either side of the bar at 33 to
        // 35.
        g.drawText ("16", juce::Rectangle<float> (0.0f, -11.0f, 66.0f, 66.0f), juce::Justification::centred, true);
        g.drawText ("3", juce::Rectangle<float> (0.0f, 11.0f, 66.0f, 66.0f), juce::Justification::centred, true);
    };

    EXPECT_TRUE (sameRows (drawn, drawnWith (zentrove::Fonts::time, 66, 66, reference, "ratio_knob_font_time"), 0, 66));
    // The ring and the bar are the same in both references, so only the digits can make this one
    // differ.
    EXPECT_FALSE (sameRows (drawn, drawnWith (zentrove::Fonts::title, 66, 66, reference, "ratio_knob_font_title"), 0, 66));
}

TEST (TextButtonFont, TheNameIsDrawnInTheTitleFont)
{
    zentrove::Zentrove_TextButton button;
    button.setSize (216, 20);
    button.setText ("Default");
    const auto drawn = renderComponent (button, "text_button_font");

    const auto reference = [] (juce::Graphics& g)
    {
        // The box has to equal the size given to the button, since centring in any other box would
        // shift the text and fail the match whatever the font.
        g.drawText ("Default", juce::Rectangle<float> (0.0f, 0.0f, 216.0f, 20.0f), juce::Justification::centred, true);
    };

    EXPECT_TRUE (sameRows (drawn, drawnWith (zentrove::Fonts::title, 216, 20, reference, "text_button_font_title"), 0, 20));
    EXPECT_FALSE (sameRows (drawn, drawnWith (zentrove::Fonts::bigger, 216, 20, reference, "text_button_font_bigger"), 0, 20));
    EXPECT_FALSE (sameRows (drawn, drawnWith (zentrove::Fonts::time, 216, 20, reference, "text_button_font_time"), 0, 20));
}
} // namespace
