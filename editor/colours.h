#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette. The dark variants are their colour at alpha 0x20.
namespace zentrove::Colours
{
extern const juce::Colour background;
extern const juce::Colour white;
extern const juce::Colour grey;
extern const juce::Colour dark;
extern const juce::Colour black;
extern const juce::Colour red;
extern const juce::Colour darkRed;
extern const juce::Colour orange;
extern const juce::Colour darkOrange;
extern const juce::Colour yellow;
extern const juce::Colour darkYellow;
extern const juce::Colour green;
extern const juce::Colour darkGreen;
extern const juce::Colour blue;
extern const juce::Colour darkBlue;
} // namespace zentrove::Colours
