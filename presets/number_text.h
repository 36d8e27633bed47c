#pragma once

#include <juce_core/juce_core.h>

namespace zentrove
{
// JUCE 7.0.5 reads an exponent into an int digit by digit and overflows on ten or more digits
// (undefined behaviour). A stored number's text passes through here before JUCE reads it: an
// exponent of more than nine digits becomes 999999999, which reads as the same infinity or zero
// that the longer one stands for. Every other text is returned unchanged.
juce::String withBoundedExponents (const juce::String& text);
} // namespace zentrove
