#pragma once

#include <juce_core/juce_core.h>

namespace zentrove
{
// Parses a whole XML document from a preset file or host state; nullptr when it is not XML or
// holds what JUCE 7.0.5's parser cannot take safely:
// - text that is not UTF-8 in its shortest form: the parser reads past the end of a sequence cut
//   short, and a name spelled with an over-long sequence is written back broken, so a state
//   saved after it would not restore;
// - a processing instruction after the XML declaration: one followed by text inside an element
//   makes the parser loop forever;
// - elements nested more than 32 levels deep, a document type, or a text that ends inside a
//   hexadecimal character reference (see parserStaysWithin).
// The system writes none of these.
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text);
} // namespace zentrove
