/*
 * Reads a font's names and proportions with FreeType at construction and forwards all glyph and
 * width requests to a typeface JUCE makes from the same data. The public constructor passes
 * describeFace's result to the private one, because the base class needs the names before any
 * member exists. The JUCE typeface is made on the first such request and then kept.
 */
#include "editor/embedded_typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace zentrove
{
EmbeddedTypeface::EmbeddedTypeface (const void* fontFileData, size_t fontFileDataSize)
    : EmbeddedTypeface (fontFileData, fontFileDataSize, describeFace (fontFileData, fontFileDataSize))
{
}

EmbeddedTypeface::EmbeddedTypeface (const void* fontFileData, size_t fontFileDataSize, const FaceDescription& description)
    : juce::Typeface (description.family, description.style),
      data (fontFileData),
      dataSize (fontFileDataSize),
      ascent (description.ascent)
{
}

// If FreeType cannot start or cannot open the data, the names stay empty and the ascent 0.
EmbeddedTypeface::FaceDescription EmbeddedTypeface::describeFace (const void* fontFileData, size_t fontFileDataSize)
{
    FaceDescription description;
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return description;

    FT_Face face = nullptr;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontFileData), static_cast<FT_Long> (fontFileDataSize), 0, &face) == 0)
    {
        // Copied into the description now, as FT_Done_Face frees the face's own strings.
        description.family = face->family_name;
        description.style = face->style_name;

        // The same measure JUCE's FreeType typeface takes, so sizes agree with its glyphs.
        const auto ascender = static_cast<float> (face->ascender);
        // Negative for a face that reaches below the baseline: 800 and -200 give 800 / 1000 = 0.8.
        const auto descender = static_cast<float> (face->descender);

        if (ascender > descender)
            description.ascent = ascender / (ascender - descender);

        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return description;
}

juce::Typeface& EmbeddedTypeface::getGlyphSource()
{
    // Glyphs are first asked for while painting, long after JUCE has been initialised.
    std::call_once (glyphSourceCreated, [this] { glyphSource = juce::Typeface::createSystemTypefaceFor (data, dataSize); });
    return *glyphSource;
}

float EmbeddedTypeface::getAscent() const
{
    return ascent;
}

float EmbeddedTypeface::getDescent() const
{
    return 1.0f - ascent;
}

float EmbeddedTypeface::getHeightToPointsFactor() const
{
    // JUCE divides a point height by this factor: with an ascent of 0.8, 12 points become a font
    // height of 15.
    return ascent;
}

float EmbeddedTypeface::getStringWidth (const juce::String& text)
{
    return getGlyphSource().getStringWidth (text);
}

void EmbeddedTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    getGlyphSource().getGlyphPositions (text, glyphs, xOffsets);
}

bool EmbeddedTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    return getGlyphSource().getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* EmbeddedTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    return getGlyphSource().getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}
} // namespace zentrove
