/*
 * Defines the editor's palette as values laid out 0xAARRGGBB.
 */
#include "editor/colours.h"

namespace zentrove::Colours
{
const juce::Colour background { 0xFF2A2A2A };
// Softer than juce::Colours::white.
const juce::Colour white { 0xFFDCDCDC };
const juce::Colour grey { 0xFF808080 };
const juce::Colour dark { 0xFF404040 };
const juce::Colour black { 0xFF000000 };
const juce::Colour red { 0xFFE65758 };
// The low six digits repeat those of red, so change both together; alpha 0x20 is 32 of 255, about
// one eighth opaque.
const juce::Colour darkRed { 0x20E65758 };
const juce::Colour orange { 0xFFF4824B };
const juce::Colour darkOrange { 0x20F4824B };
const juce::Colour yellow { 0xFFD9E360 };
const juce::Colour darkYellow { 0x20D9E360 };
const juce::Colour green { 0xFF7FEE48 };
const juce::Colour darkGreen { 0x207FEE48 };
const juce::Colour blue { 0xFF52B4EB };
const juce::Colour darkBlue { 0x2052B4EB };
} // namespace zentrove::Colours
