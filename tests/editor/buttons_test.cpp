/*
 * Checks the two kinds of button from outside, by probing the pixels of a rendered image and by
 * driving the button with a simulated mouse. The glyph tests set a size and a shape, render, and
 * compare hand-picked pixels with the coordinates of the strokes. The press tests share one
 * template helper, which judges the button's state by the colour of what it draws. A caller must
 * therefore give the button a size and a shape or text before handing it over.
 */
#include "editor/colours.h"
#include "editor/shape_button.h"
#include "editor/text_button.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/render.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using veilcast::testing::allInkIs;
using veilcast::testing::isBlank;
using veilcast::testing::isEntirelyBlank;
using veilcast::testing::isInk;
using veilcast::testing::MouseDriver;
using veilcast::testing::renderComponent;
using Shape = zentrove::Zentrove_ShapeButton::Shape;

TEST (ShapeButton, StrokesEachGlyphWhereItBelongsOnATwentyUnitButton)
{
    // The blank pixels are picked to catch a wrong glyph, not just stray ink. The tip of
    // arrowRight at (12, 10) would colour pixel (11, 10), so that pixel is blank in the arrowLeft
    // row. For cornerTopLeft, (14, 7) and (7, 14) lie past the ends of the two arms and (10, 10)
    // lies inside the bend.
    const struct
    {
        const char* name;
        int shape;
        // Pixel x covers the span from x to x + 1, so a line along x = 7 runs between pixels 6 and
        // 7. Listing both { 6, 10 } and { 7, 10 } shows that the stroke lies on either side of its
        // line.
        std::vector<juce::Point<int>> inked;
        std::vector<juce::Point<int>> blank;
    } table[] = {
        // (7, 12) to (7, 7) to (12, 7)
        { "cornerTopLeft", Shape::cornerTopLeft, { { 6, 10 }, { 7, 10 }, { 10, 6 }, { 10, 7 } }, { { 14, 7 }, { 7, 14 }, { 10, 10 } } },
        // (8, 13) to (13, 13) to (13, 8)
        { "cornerBottomRight", Shape::cornerBottomRight, { { 10, 12 }, { 10, 13 }, { 12, 10 }, { 13, 10 } }, { { 6, 13 }, { 13, 5 }, { 10, 10 } } },
        // (12, 6) to (8, 10) to (12, 14)
        { "arrowLeft", Shape::arrowLeft, { { 9, 8 }, { 9, 11 } }, { { 11, 10 }, { 13, 10 } } },
        // (8, 6) to (12, 10) to (8, 14)
        { "arrowRight", Shape::arrowRight, { { 9, 7 }, { 10, 11 } }, { { 8, 10 }, { 6, 10 } } },
        // centred on (8, 10), two units left of the button's centre
        { "plus", Shape::plus, { { 7, 7 }, { 8, 12 }, { 5, 9 }, { 11, 10 } }, { { 14, 10 }, { 2, 10 }, { 10, 7 } } },
        // (5, 6, 10, 8), corners 1.5
        { "box", Shape::box, { { 10, 5 }, { 10, 13 }, { 4, 10 }, { 15, 10 } }, { { 10, 10 }, { 10, 3 }, { 17, 10 } } },
    };

    for (const auto& row : table)
    {
        // The expectations below do not stop the loop, so the trace is what ties a failed pixel to
        // its glyph.
        SCOPED_TRACE (row.name);
        zentrove::Zentrove_ShapeButton button;
        button.setSize (20, 20);
        button.setShape (row.shape);
        const auto image = renderComponent (button, juce::String ("shape_button_") + row.name);

        for (const auto& pixel : row.inked)
            EXPECT_TRUE (isInk (image, pixel.x, pixel.y, juce::Colours::white)) << pixel.toString();

        for (const auto& pixel : row.blank)
            EXPECT_TRUE (isBlank (image, pixel.x, pixel.y)) << pixel.toString();
    }
}

TEST (ShapeButton, TheCornersFollowTheButtonsSize)
{
    // The corner keeps its distance from the button's edges while its arms grow. On 20 by 20 it
    // runs from x = 8 to 13 and ends at y = 13, 7 units from the right and bottom; on 40 by 30
    // that becomes 40 - 7 = 33 and 30 - 7 = 23.
    zentrove::Zentrove_ShapeButton button;
    button.setSize (40, 30);
    button.setShape (Shape::cornerBottomRight);
    const auto image = renderComponent (button, "shape_button_cornerBottomRight_40x30");

    // (8, 23) to (33, 23) to (33, 8)
    EXPECT_TRUE (isInk (image, 20, 22, juce::Colours::white));
    EXPECT_TRUE (isInk (image, 32, 15, juce::Colours::white));
    // A glyph left at its 20-unit place would have its bend at (13, 13) and colour this pixel.
    EXPECT_TRUE (isBlank (image, 12, 12));
}

TEST (ShapeButton, AShapeOutsideTheSixDrawsNothing)
{
    // One value past each end of the range, so that checking only one bound is not enough.
    // setShape takes a plain number and has to accept both without drawing.
    for (const auto shape : { 6, -1 })
    {
        SCOPED_TRACE (shape);
        zentrove::Zentrove_ShapeButton button;
        button.setSize (20, 20);
        button.setShape (shape);
        EXPECT_TRUE (isEntirelyBlank (renderComponent (button, "shape_button_" + juce::String (shape))));
    }
}

TEST (TextButton, DrawsItsTextAndNothingElse)
{
    // Rendered before any text is set, this shows that the button paints no background or frame.
    // The colour check below can then take all ink to be the text.
    zentrove::Zentrove_TextButton button;
    button.setSize (120, 20);
    EXPECT_TRUE (isEntirelyBlank (renderComponent (button, "text_button_empty")));

    button.setText ("Default");
    EXPECT_TRUE (allInkIs (renderComponent (button, "text_button_default"), zentrove::Colours::white));
}

// Both kinds of button: the pressed colour shows exactly while the button is held, and the
// click comes at the press.
template <typename Button>
void expectPressedLookAndClickAtThePress (Button& button, juce::Colour idle, juce::Colour pressed, const juce::String& name)
{
    auto clicks = 0;
    // The callback refers to the local counter and stays on the button after this function
    // returns, so a caller must not click the button again afterwards.
    button.onClick = [&clicks] { ++clicks; };
    MouseDriver mouse (button);
    // Has to lie inside every button passed in; the smallest here is 20 by 20.
    const juce::Point<float> inside { 10.0f, 10.0f };

    mouse.moveTo (inside);
    // The pointer is already over the button, so this also rules out a separate hover colour.
    EXPECT_TRUE (allInkIs (renderComponent (button, name + "_hovered"), idle));

    mouse.press (inside);
    // Counted before the release: a button that clicks on release would still be at 0 here, and
    // one that clicks on both would reach 2 at the next count.
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (allInkIs (renderComponent (button, name + "_pressed"), pressed));

    mouse.release();
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (allInkIs (renderComponent (button, name + "_released"), idle));
}

TEST (ShapeButton, ShowsThePressedColourWhileHeldAndClicksAtThePress)
{
    zentrove::Zentrove_ShapeButton button;
    button.setSize (20, 20);
    button.setShape (Shape::box);
    // The shape button is held to JUCE's own white and grey, whereas the text button's test uses
    // the editor's palette.
    expectPressedLookAndClickAtThePress (button, juce::Colours::white, juce::Colours::grey, "shape_button");
}

TEST (TextButton, ShowsThePressedColourWhileHeldAndClicksAtThePress)
{
    zentrove::Zentrove_TextButton button;
    button.setSize (120, 20);
    button.setText ("Default");
    expectPressedLookAndClickAtThePress (button, zentrove::Colours::white, zentrove::Colours::grey, "text_button");
}
} // namespace
