#include "presets/xml_parsing.h"

#include "presets/xml_parser_walk.h"

#include <cstring>
#include <limits>

namespace zentrove
{
namespace
{
    // The files this system writes nest three levels deep.
    constexpr int maximumNestingDepth = 32;

    bool isShortestFormUtf8 (const juce::String& text)
    {
        // Both checks stop at the string's terminator, as the parser does.
        if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), std::numeric_limits<int>::max()))
            return false;

        // Decoding and encoding again gives back the same bytes only for the shortest form.
        const juce::String reencoded (text.toUTF32());
        return std::strcmp (reencoded.toRawUTF8(), text.toRawUTF8()) == 0;
    }
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text)
{
    if (! isShortestFormUtf8 (text))
        return nullptr;

    auto afterDeclaration = text.trimStart();

    if (afterDeclaration.startsWith ("<?xml"))
        afterDeclaration = afterDeclaration.fromFirstOccurrenceOf ("?>", false, false);

    if (afterDeclaration.contains ("<?"))
        return nullptr;

    // After the check above, which leaves out the texts on which the parser never ends.
    if (! parserStaysWithin (text, maximumNestingDepth))
        return nullptr;

    return juce::parseXML (text);
}
} // namespace zentrove
