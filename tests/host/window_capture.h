#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace veilcast::host
{
// What the X server itself shows of a real top-level window and the windows inside it: the
// plug-in draws into an X window of its own, embedded in the host's.
struct WindowCapture
{
    juce::Image pixels;
    // The place and size of the top-level window and of every window shown inside it,
    // outermost first.
    std::vector<juce::Rectangle<int>> windowSizes;
};

// What the X server shows of the window now: it must be on the screen and not covered.
WindowCapture captureWindow (juce::Component& topLevel);

// Of the pixels in the area that either image draws on (that differ from the background), the
// share in which the two images differ by more than a little: 0 for the same text, near 1 for
// another one.
float differingInkShare (const juce::Image& first, const juce::Image& second, juce::Rectangle<int> area, juce::Colour background);
} // namespace veilcast::host
