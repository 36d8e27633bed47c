#pragma once

#include <juce_core/juce_core.h>

namespace zentrove
{
// Whether JUCE 7.0.5's XML parser, reading the text, nests elements no deeper than the given
// number of levels and reads nothing beyond the text's end. The parser recurses once per level,
// so a text nested a few thousand levels deep overflows the stack of the thread that reads it;
// and it steps past the end of a text that stops inside a hexadecimal character reference.
// The text is walked the way the parser walks it, without building anything. A text with a
// document type is refused: its entities can hold elements that the walk does not follow.
bool parserStaysWithin (const juce::String& text, int maximumDepth);
} // namespace zentrove
