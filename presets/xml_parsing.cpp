#include "presets/xml_parsing.h"

#include <limits>

namespace zentrove
{
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text)
{
    // The check stops at the string's terminator, as the parser does.
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), std::numeric_limits<int>::max()))
        return nullptr;

    auto afterDeclaration = text.trimStart();

    if (afterDeclaration.startsWith ("<?xml"))
        afterDeclaration = afterDeclaration.fromFirstOccurrenceOf ("?>", false, false);

    if (afterDeclaration.contains ("<?"))
        return nullptr;

    return juce::parseXML (text);
}
} // namespace zentrove
