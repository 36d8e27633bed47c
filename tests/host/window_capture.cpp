/*
 * Reads a window back from the X server and measures how far two images differ. The capture opens
 * a connection of its own, walks the window tree for places and sizes, then copies the outer
 * window's pixels into a JUCE image. When a step reports failure it returns what it has so far, so
 * callers should check for an empty size list or a null image. The comparison works on images
 * alone and needs no X server.
 */
#include "tests/host/window_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>

namespace veilcast::host
{
namespace
{
    // A colour channel out of a pixel of the server's true-colour visual.
    juce::uint8 channel (unsigned long pixel, unsigned long mask)
    {
        // The loop below looks for the lowest set bit and would find none in a zero mask.
        if (mask == 0)
            return 0;

        auto shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        // Stretches the field to 0 to 255: mask 0xF800 gives shift 11 and maximum 31, so a field
        // of 16 becomes 16 * 255 / 31 = 131.
        return static_cast<juce::uint8> (((pixel & mask) >> shift) * 255u / maximum);
    }

    void collectSizes (Display* display, Window window, std::vector<juce::Rectangle<int>>& sizes)
    {
        XWindowAttributes attributes;

        // Left out: windows not shown, and JUCE's keyboard proxy, a one-pixel window placed
        // just outside its parent.
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable
            || attributes.x < 0 || attributes.y < 0)
            return;

        // Recorded before the children, which puts the outermost window first. The position is
        // relative to the parent window, and a window left out above takes its children with it.
        sizes.emplace_back (attributes.x, attributes.y, attributes.width, attributes.height);

        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
            return;

        for (unsigned int index = 0; index < numChildren; ++index)
            collectSizes (display, children[index], sizes);

        if (children != nullptr)
            XFree (children);
    }
} // namespace

WindowCapture captureWindow (juce::Component& topLevel)
{
    WindowCapture capture;
    const std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), &XCloseDisplay);

    if (display == nullptr)
        return capture;

    const auto window = static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (topLevel.getWindowHandle()));
    // Waits for this connection's requests only, not for drawing that others send over theirs, so
    // the plug-in must have finished drawing before the capture.
    XSync (display.get(), False);
    collectSizes (display.get(), window, capture.windowSizes);

    if (capture.windowSizes.empty())
        return capture;

    const auto width = capture.windowSizes.front().getWidth();
    const auto height = capture.windowSizes.front().getHeight();
    // The image of a window takes in the visible parts of the windows inside it, which brings the
    // embedded view into the copy.
    auto* image = XGetImage (display.get(), window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height), AllPlanes, ZPixmap);

    if (image == nullptr)
        return capture;

    capture.pixels = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            capture.pixels.setPixelAt (x, y, juce::Colour (channel (pixel, image->red_mask),
                                                           channel (pixel, image->green_mask),
                                                           channel (pixel, image->blue_mask)));
        }

    XDestroyImage (image);
    return capture;
}

float differingInkShare (const juce::Image& first, const juce::Image& second, juce::Rectangle<int> area, juce::Colour background)
{
    constexpr int tolerance = 40;
    const auto differ = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) > tolerance
            || std::abs (a.getGreen() - b.getGreen()) > tolerance
            || std::abs (a.getBlue() - b.getBlue()) > tolerance;
    };

    auto inked = 0;
    auto differing = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = first.getPixelAt (x, y);
            const auto b = second.getPixelAt (x, y);

            // Pixels that both images leave as background are skipped; a large empty area would
            // otherwise push the share towards 0 even for unlike texts.
            if (! differ (a, background) && ! differ (b, background))
                continue;

            ++inked;

            if (differ (a, b))
                ++differing;
        }
    }

    // With 200 inked pixels of which 30 differ, the share is 0.15. Two blank areas give 1, so
    // missing text cannot pass as a match.
    return inked == 0 ? 1.0f : static_cast<float> (differing) / static_cast<float> (inked);
}
} // namespace veilcast::host
