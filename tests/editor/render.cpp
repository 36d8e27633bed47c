/*
 * Renders components off screen and answers questions about the resulting pixels. Ink and
 * blankness are judged by alpha with a gap between the two limits, so a faint pixel can be
 * neither, and isBlank is not the opposite of isInk. Colours are compared with a tolerance,
 * whereas sameRows demands exact equality.
 */
#include "tests/editor/render.h"

#include <cstdlib>

namespace veilcast::testing
{
namespace
{
    constexpr int mostlyCovered = 128;
    constexpr int untouched = 8;
    // Room for the rounding of premultiplied colours at partly covered pixels.
    constexpr int colourTolerance = 12;

    bool closeTo (juce::uint8 actual, juce::uint8 expected)
    {
        // The difference is signed before abs: 250 against 255 gives -5, hence 5, which passes. A
        // difference of exactly 12 still passes.
        return std::abs (static_cast<int> (actual) - static_cast<int> (expected)) <= colourTolerance;
    }

    bool isCovered (juce::Colour pixel)
    {
        return pixel.getAlpha() >= mostlyCovered;
    }

    bool hasColour (juce::Colour pixel, juce::Colour colour)
    {
        // Alpha is left out here because isCovered judges it separately.
        return closeTo (pixel.getRed(), colour.getRed())
            && closeTo (pixel.getGreen(), colour.getGreen())
            && closeTo (pixel.getBlue(), colour.getBlue());
    }
} // namespace

juce::Image renderComponent (juce::Component& component, const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());

    {
        // The inner scope ends the Graphics object before the image is saved and returned.
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
    }

    keepImage (image, name);
    return image;
}

void keepImage (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (VEILCAST_RENDER_DIRECTORY);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // FileOutputStream appends to an existing file, so an earlier picture has to go first.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

bool isInk (const juce::Image& image, int x, int y, juce::Colour colour)
{
    const auto pixel = image.getPixelAt (x, y);
    return isCovered (pixel) && hasColour (pixel, colour);
}

bool isBlank (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() <= untouched;
}

bool allInkIs (const juce::Image& image, juce::Colour colour)
{
    auto found = false;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            // Soft edges below the alpha limit are skipped whatever their colour.
            if (! isCovered (pixel))
                continue;

            if (! hasColour (pixel, colour))
                return false;

            found = true;
        }
    }

    return found;
}

bool isEntirelyBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! isBlank (image, x, y))
                return false;

    return true;
}

bool sameRows (const juce::Image& first, const juce::Image& second, int firstRow, int endRow)
{
    // The end row is exclusive: 0 to 33 compares rows 0 to 32. An empty range counts as equal.
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < first.getWidth(); ++x)
            if (first.getPixelAt (x, y) != second.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace veilcast::testing
