#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veilcast::testing
{
// Paints the component with JUCE's software renderer into a transparent image of its size,
// and keeps the image as renders/<name>.png in this test's build folder for people to look at.
juce::Image renderComponent (juce::Component& component, const juce::String& name);
// Keeps the image as renders/<name>.png.
void keepImage (const juce::Image& image, const juce::String& name);

// The pixel is mostly covered, in the given colour.
bool isInk (const juce::Image& image, int x, int y, juce::Colour colour);
// Nothing was drawn on the pixel.
bool isBlank (const juce::Image& image, int x, int y);
// Every mostly covered pixel is in the given colour, and there is at least one.
bool allInkIs (const juce::Image& image, juce::Colour colour);
bool isEntirelyBlank (const juce::Image& image);
bool sameRows (const juce::Image& first, const juce::Image& second, int firstRow, int endRow);
} // namespace veilcast::testing
