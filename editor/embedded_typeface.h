#pragma once

#include <juce_graphics/juce_graphics.h>

#include <mutex>

namespace zentrove
{
// A typeface made from font file data in memory that may be built during static
// initialisation. JUCE's own typeface from memory cannot: on Linux it first has JUCE list the
// machine's fonts, which reads files through parts of JUCE whose own static data may not exist
// yet. So this one reads the names and metrics with FreeType alone and hands the glyphs to the
// typeface JUCE makes from the same data, created when the first glyph is needed.
class EmbeddedTypeface : public juce::Typeface
{
public:
    // The data must outlive the typeface; compiled-in resources do.
    EmbeddedTypeface (const void* fontFileData, size_t fontFileDataSize);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;

private:
    struct FaceDescription
    {
        juce::String family;
        juce::String style;
        // Above the baseline, as a share of ascender plus descender: JUCE's font height.
        float ascent = 0.0f;
    };

    static FaceDescription describeFace (const void* fontFileData, size_t fontFileDataSize);
    EmbeddedTypeface (const void* fontFileData, size_t fontFileDataSize, const FaceDescription& description);

    juce::Typeface& getGlyphSource();

    const void* data;
    size_t dataSize;
    float ascent;
    std::once_flag glyphSourceCreated;
    juce::Typeface::Ptr glyphSource;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedTypeface)
};
} // namespace zentrove
