#pragma once

#include <juce_graphics/juce_graphics.h>

// Every font of the editor, all cut from the one typeface compiled into the library, so the
// texts look the same whatever fonts the machine has. Built while the library loads.
namespace zentrove::Fonts
{
// The typeface at JUCE's default height; the others are made from it.
extern const juce::Font DINosaur;
extern const juce::Font bigger;
extern const juce::Font label;
extern const juce::Font toggle;
extern const juce::Font title;
extern const juce::Font time;
extern const juce::Font group;
} // namespace zentrove::Fonts
