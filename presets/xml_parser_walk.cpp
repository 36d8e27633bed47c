/*
 * Traces the path an XML parser would take through a text, to tell beforehand whether it would
 * stay within a nesting limit. One cursor moves forward while a counter holds the number of open
 * elements; heads, character data and references each have a function that advances the cursor.
 * Two flags end the walk: one refuses the text, the other only says that it has run out, which is
 * no refusal. A text that is cut short or malformed can therefore still be accepted, since the
 * answer concerns the parser's path and not whether the document is valid.
 */
#include "presets/xml_parser_walk.h"

#include <cstring>

namespace zentrove
{
namespace
{
    using TextPointer = juce::String::CharPointerType;

    bool isIdentifierCharacter (juce::juce_wchar c)
    {
        // The parser's table covers the first 160 code points; above them it asks the library.
        if (c < 160)
            return c < 128 && (juce::CharacterFunctions::isLetterOrDigit (static_cast<char> (c)) || c == '_' || c == '-' || c == ':' || c == '.');

        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // Zero is no identifier character, so the scan stops at the text's end at the latest. A result
    // equal to the argument means that no token starts here.
    TextPointer endOfToken (TextPointer text)
    {
        while (isIdentifierCharacter (*text))
            ++text;

        return text;
    }

    // Each member function follows the parser's function of the same purpose step by step, so that
    // both stand at the same place in the text; only the depth is kept, nothing is built.
    class ParserWalk
    {
    public:
        // The start depth is the number of elements already open around the text: 0 for a
        // document, more for the text of an entity inside one.
        ParserWalk (TextPointer text, int startDepth, int depthLimit)
            : input (text), depth (startDepth), maximumDepth (depthLimit)
        {
        }

        // The document: its declaration, then its element. False when the parser would go too deep,
        // past the end, or into a document type.
        bool walkDocument()
        {
            if (input.isEmpty())
                return true;

            skipNextWhiteSpace();

            if (input.compareUpTo (juce::CharPointer_ASCII ("<?xml"), 5) == 0)
            {
                const auto headerEnd = input.indexOf (juce::CharPointer_ASCII ("?>"));

                if (headerEnd < 0)
                    return true;

                input += headerEnd + 2;
                skipNextWhiteSpace();
            }

            // Refusing a document type here is what lets readEntity assume that no entities have
            // been declared.
            if (input.compareUpTo (juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
                return false;

            // The result is ignored because a document without an element is no reason to refuse
            // it; only the flag decides.
            readNextElement();
            return ! failed;
        }

        // The parser's element with its children, its children's children and so on, read without
        // recursion. False when the parser would yield no element here.
        bool readNextElement()
        {
            const auto head = readElementHead();

            if (head != Head::withChildren)
                return head == Head::withoutChildren;

            // The loop ends when the count is back at its value before this element. From 0,
            // "<a><b/><c></c></a>" goes to 1 at a, stays at 1 for b, rises to 2 at c, and its two
            // closing tags bring it to 1 and 0.
            const auto outerDepth = depth++;

            while (depth > outerDepth && ! failed)
            {
                skipNextWhiteSpace();

                // Once the text has run out, every open element stops reading children.
                if (outOfData)
                {
                    depth = outerDepth;
                    break;
                }

                if (*input != '<')
                {
                    readCharacterBlock();
                    continue;
                }

                if (input[1] == '/')
                {
                    // The name in the closing tag is not compared, so it closes the innermost
                    // element whatever it says. Without a '>' the cursor stays put, and the same
                    // tag then closes the remaining open elements one by one.
                    const auto closeTag = input.indexOf (static_cast<juce::juce_wchar> ('>'));

                    if (closeTag >= 0)
                        input += closeTag + 1;

                    --depth;
                    continue;
                }

                if (input[1] == '!' && (input + 2).compareUpTo (juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    // Nine characters make up "<![CDATA[": the two tested singly and the seven
                    // compared. The content is skipped whole, so tags inside it do not count.
                    input += 9;

                    if (! skipPast ("]]>"))
                        outOfData = true;

                    continue;
                }

                const auto childHead = readElementHead();

                // Where no element can be read, the innermost open element stops reading children,
                // just as at a closing tag.
                if (childHead == Head::none)
                    --depth;
                else if (childHead == Head::withChildren)
                    ++depth;
            }

            // True even when the element was cut short or the walk failed inside it, so callers
            // have to look at the failure flag as well.
            return true;
        }

        // Stays set once it is set, and is public so that an outer walk can take over the verdict
        // of a nested one.
        bool failed = false;

    private:
        enum class Head
        {
            none,
            // Also the outcome for a tag that breaks off among its attributes.
            withoutChildren,
            withChildren
        };

        // The parser's element up to the point where it would read the children.
        Head readElementHead()
        {
            skipNextWhiteSpace();

            if (outOfData || *input != '<')
                return Head::none;

            ++input;
            auto tagEnd = endOfToken (input);

            if (tagEnd == input)
            {
                // White space may stand between '<' and the name, so "< a>" is still read as the
                // element a.
                skipNextWhiteSpace();
                tagEnd = endOfToken (input);

                if (tagEnd == input)
                    return Head::none;
            }

            // An element at this place lies one level below the elements now open.
            if (depth + 1 > maximumDepth)
            {
                // With a limit of 2, the c in "<a><b><c/></b></a>" gives 3 > 2 and is refused,
                // although it has no children.
                failed = true;
                return Head::none;
            }

            input = tagEnd;

            // Each pass takes one attribute; the end of the tag or anything unexpected leaves the
            // loop.
            for (;;)
            {
                skipNextWhiteSpace();
                const auto c = *input;

                if (c == '/' && input[1] == '>')
                {
                    input += 2;
                    return Head::withoutChildren;
                }

                if (c == '>')
                {
                    ++input;
                    return Head::withChildren;
                }

                if (isIdentifierCharacter (c))
                {
                    const auto nameEnd = endOfToken (input);

                    if (nameEnd != input)
                    {
                        input = nameEnd;
                        skipNextWhiteSpace();

                        // The character is consumed even when it is no '='. In "<a b>" this takes
                        // the '>', so a counts as childless and what follows is read at the level
                        // outside it.
                        if (readNextChar() != '=')
                            return Head::withoutChildren;

                        skipNextWhiteSpace();

                        if (*input == '"' || *input == '\'')
                        {
                            readQuotedString();
                            continue;
                        }
                    }
                }

                // Reached at the text's end too, where the character is 0. The caller goes on from
                // wherever the cursor stands.
                return Head::withoutChildren;
            }
        }

        // Stops on a '<' without consuming it, so that the caller can tell a tag from a CDATA
        // section; comments are passed over as part of the block.
        void readCharacterBlock()
        {
            while (! failed)
            {
                const auto c = *input;

                if (c == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;

                        if (! skipPast ("-->"))
                        {
                            outOfData = true;
                            return;
                        }

                        continue;
                    }

                    return;
                }

                if (c == 0)
                {
                    outOfData = true;
                    return;
                }

                if (c == '&')
                {
                    // The parser reads a reference to an unknown entity whose name begins with '<' as
                    // elements, inside the element now open.
                    const auto entity = readEntity();

                    if (entity.startsWithChar ('<') && entity[1] != 0)
                        readElementsOf (entity);

                    continue;
                }

                ++input;
            }
        }

        // The nested walk starts at the present depth: with one element open, "&<b><c/></b>;" puts
        // b at 2 and c at 3. An entity's name ends at the first semicolon and so contains none,
        // which means that the nested walk cannot find a further named entity and start another
        // walk.
        void readElementsOf (const juce::String& entity)
        {
            ParserWalk walk (entity.getCharPointer(), depth, maximumDepth);

            // Elements side by side are read in turn until none is left or one goes too deep.
            while (! walk.failed && walk.readNextElement())
            {
            }

            failed = walk.failed;
        }

        void readQuotedString()
        {
            const auto quote = readNextChar();

            while (! outOfData && ! failed)
            {
                const auto c = readNextChar();

                if (c == quote)
                    break;

                // Puts the character back, since readEntity expects the cursor on the '&' and the
                // loop below examines the character again.
                --input;

                if (c == '&')
                {
                    // The name is dropped: inside an attribute value it is mere text and opens no
                    // elements.
                    readEntity();
                    continue;
                }

                for (;;)
                {
                    const auto character = *input;

                    if (character == quote)
                    {
                        ++input;
                        return;
                    }

                    // Back to the outer loop, which steps over the reference and then resumes the
                    // value.
                    if (character == '&')
                        break;

                    if (character == 0)
                    {
                        outOfData = true;
                        break;
                    }

                    ++input;
                }
            }
        }

        // Steps over a reference as the parser does; gives the name of an unknown entity, which the
        // parser, knowing no entities, takes for the entity's text.
        juce::String readEntity()
        {
            ++input;

            for (const auto* known : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const auto length = static_cast<int> (std::strlen (known));

                if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (known), length) == 0)
                {
                    input += length;
                    return {};
                }
            }

            if (*input == '#')
            {
                ++input;

                if (*input == 'x' || *input == 'X')
                {
                    ++input;

                    // Takes eight digits at most. A ninth, or a character that is no hex digit,
                    // ends the reference and is stepped over in place of the semicolon: "&#x4G1;"
                    // leaves "1;" to be read as text.
                    for (int digits = 0; input[0] != ';'; ++input)
                        if (juce::CharacterFunctions::getHexDigitValue (input[0]) < 0 || ++digits > 8)
                            break;

                    // The parser steps over the character that ends the digits, even the text's end.
                    if (input.isEmpty())
                    {
                        failed = true;
                        return {};
                    }

                    ++input;
                }
                else if (input[0] >= '0' && input[0] <= '9')
                {
                    // Characters are counted but not checked as digits; a thirteenth ends the
                    // reference and is stepped over. At the text's end the cursor stays on the
                    // zero, which the caller then meets itself.
                    for (int digits = 0;; ++input)
                    {
                        if (input[0] == 0)
                            return {};

                        if (input[0] == ';' || ++digits > 12)
                            break;
                    }

                    ++input;
                }

                // A numeric reference never opens an element, not even "&#60;", so no name is
                // given.
                return {};
            }

            const auto semicolon = input.indexOf (static_cast<juce::juce_wchar> (';'));

            if (semicolon < 0)
            {
                outOfData = true;
                return {};
            }

            // The name runs to the next semicolon, across any tags between. In "x & <b>; y" it is
            // " <b>", which begins with a space, so b is passed over without being counted.
            const juce::String name (input, static_cast<size_t> (semicolon));
            input += semicolon + 1;
            return name;
        }

        // Comments and processing instructions count as white space: from " <!-- x --> <?y?><a>"
        // the cursor ends at "<a>". One that is not closed uses up the text.
        void skipNextWhiteSpace()
        {
            for (;;)
            {
                input.incrementToEndOfWhitespace();

                if (input.isEmpty())
                {
                    outOfData = true;
                    return;
                }

                if (*input == '<' && input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;

                    if (! skipPast ("-->"))
                    {
                        outOfData = true;
                        return;
                    }

                    continue;
                }

                if (*input == '<' && input[1] == '?')
                {
                    input += 2;

                    if (! skipPast ("?>"))
                    {
                        outOfData = true;
                        return;
                    }

                    continue;
                }

                return;
            }
        }

        juce::juce_wchar readNextChar()
        {
            const auto c = input.getAndAdvance();

            if (c == 0)
            {
                outOfData = true;
                // Steps back onto the terminating zero, so that later reads see the end again
                // instead of running beyond it.
                --input;
            }

            return c;
        }

        // Moves past the next occurrence of the terminator; stays put when there is none.
        bool skipPast (const char* terminator)
        {
            const auto offset = input.indexOf (juce::CharPointer_ASCII (terminator));

            if (offset < 0)
                return false;

            // From "x--><b>" with "-->" the offset is 1 and the cursor moves 1 + 3 characters, to
            // "<b>".
            input += offset + static_cast<int> (std::strlen (terminator));
            return true;
        }

        TextPointer input;
        int depth;
        const int maximumDepth;
        // Ends the reading loops without refusing the text, and is not cleared again within a
        // walk.
        bool outOfData = false;
    };
} // namespace

// The root element counts as level 1, so a limit of 0 refuses any element. The walk only points
// into the text, which has to stay alive and unchanged during the call.
bool parserStaysWithin (const juce::String& text, int maximumDepth)
{
    return ParserWalk (text.getCharPointer(), 0, maximumDepth).walkDocument();
}
} // namespace zentrove
