/*
 * Pins the exact ARGB values of the palette and the properties of the shared fonts: one embedded
 * typeface and fixed heights. Typefaces are compared by pointer, which shows that the fonts share
 * one object and not merely a name. The last test reads the first bytes of the embedded font
 * itself.
 */
#include "editor/colours.h"
#include "editor/fonts.h"

#include <BinaryData.h>
#include <cmath>
#include <gtest/gtest.h>

#include <string>

namespace
{
namespace Palette = zentrove::Colours;
namespace Fonts = zentrove::Fonts;

// The translucent entries repeat the red, green and blue of their full colour with an alpha of
// 0x20, 32 of 255: darkRed is 0x20E65758 beside red's 0xFFE65758. The entry named dark is not one
// of these but an opaque grey.
TEST (Palette, HoldsTheFifteenColours)
{
    const struct
    {
        const char* name;
        const juce::Colour& colour;
        juce::uint32 argb;
    } table[] = {
        { "background", Palette::background, 0xFF2A2A2A },
        { "white", Palette::white, 0xFFDCDCDC },
        { "grey", Palette::grey, 0xFF808080 },
        { "dark", Palette::dark, 0xFF404040 },
        { "black", Palette::black, 0xFF000000 },
        { "red", Palette::red, 0xFFE65758 },
        { "darkRed", Palette::darkRed, 0x20E65758 },
        { "orange", Palette::orange, 0xFFF4824B },
        { "darkOrange", Palette::darkOrange, 0x20F4824B },
        { "yellow", Palette::yellow, 0xFFD9E360 },
        { "darkYellow", Palette::darkYellow, 0x20D9E360 },
        { "green", Palette::green, 0xFF7FEE48 },
        { "darkGreen", Palette::darkGreen, 0x207FEE48 },
        { "blue", Palette::blue, 0xFF52B4EB },
        { "darkBlue", Palette::darkBlue, 0x2052B4EB },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.colour.getARGB(), row.argb);
    }
}

TEST (Fonts, AreAllCutFromTheOneEmbeddedTypeface)
{
    const auto typeface = Fonts::DINosaur.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Inter");
    EXPECT_EQ (typeface->getStyle(), "Regular");

    for (const auto* font : { &Fonts::bigger, &Fonts::label, &Fonts::toggle, &Fonts::title, &Fonts::time, &Fonts::group })
    {
        EXPECT_EQ (font->getTypefacePtr(), typeface);
        EXPECT_EQ (font->getTypefaceName(), "Inter");
        EXPECT_FALSE (font->isBold() || font->isItalic() || font->isUnderlined());
    }

    // The fonts hold their typeface; they never look one up by name among the machine's
    // fonts, where another Inter may be installed.
    EXPECT_NE (juce::Font ("Inter", "Regular", 14.0f).getTypefacePtr(), typeface);

    juce::GlyphArrangement digits;
    digits.addLineOfText (Fonts::time, "0123456789", 0.0f, 0.0f);
    juce::Path outlines;
    digits.createPath (outlines);
    // An empty path would mean that the typeface loaded but gives no outlines to draw.
    EXPECT_FALSE (outlines.isEmpty());
}

TEST (Fonts, CarryTheirPointHeights)
{
    // This font is checked by its height and the others by their points. It and time both carry
    // the number 14, yet their heights must differ by more than 1.
    EXPECT_EQ (Fonts::DINosaur.getHeight(), 14.0f);
    EXPECT_EQ (Fonts::DINosaur.getHorizontalScale(), 1.0f);

    const struct
    {
        const char* name;
        const juce::Font& font;
        float points;
    } table[] = {
        { "bigger", Fonts::bigger, 12.0f },
        { "label", Fonts::label, 10.0f },
        { "toggle", Fonts::toggle, 13.0f },
        { "title", Fonts::title, 13.0f },
        { "time", Fonts::time, 14.0f },
        { "group", Fonts::group, 16.0f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        EXPECT_NEAR (row.font.getHeightInPoints(), row.points, 1.0e-4f);
        EXPECT_EQ (row.font.getHorizontalScale(), 1.0f);
    }

    // A point height is not a font height: this typeface's factor is not 1.
    EXPECT_GT (std::abs (Fonts::time.getHeight() - Fonts::DINosaur.getHeight()), 1.0f);
    // Both have 13 points, but they must be two separate objects.
    EXPECT_NE (&Fonts::toggle, &Fonts::title);
}

TEST (Fonts, TheCompiledTypefaceIsOpenTypeWithCffOutlines)
{
    // The next line reads four bytes, so the size is asserted first. OTTO is the OpenType
    // signature for CFF outlines; a font with TrueType outlines starts with other bytes.
    ASSERT_GT (BinaryData::InterRegular_otfSize, 4);
    EXPECT_EQ (std::string (BinaryData::InterRegular_otf, 4), "OTTO");
}
} // namespace
