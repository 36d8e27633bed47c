#include "presets/xml_parser_walk.h"

#include <gtest/gtest.h>

namespace
{
constexpr int depthLimit = 3;

// Levels of elements below and including this one; text elements are not counted.
int depthOf (const juce::XmlElement& element)
{
    int deepestChild = 0;

    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepestChild = juce::jmax (deepestChild, depthOf (*child));

    return 1 + deepestChild;
}

juce::String randomPick (juce::Random& random, const juce::StringArray& pieces)
{
    return pieces[random.nextInt (pieces.size())];
}

// A well-formed element of the given depth, with the markup that the walk must step over.
juce::String wellFormedElement (juce::Random& random, int levels)
{
    const juce::StringArray attributes { "", " b=\"/>\"", " b='<a>'", " b=\"&amp;</a>\"", " b=\"&#x41;\" c='-->'" };
    const juce::StringArray content { "", "text", "<!-- <a> -->", "<![CDATA[<a><a>]]>", "&lt;a&gt;", "&#60;", " " };

    juce::String text;
    text << "<a" << randomPick (random, attributes);

    if (levels == 1 && random.nextBool())
        return text + "/>";

    text << ">" << randomPick (random, content);

    if (levels > 1)
        for (int child = 1 + random.nextInt (2); --child >= 0;)
            text << wellFormedElement (random, child == 0 ? levels - 1 : 1 + random.nextInt (levels - 1)) << randomPick (random, content);

    return text + "</a>";
}

// Whatever JUCE's parser builds from a text, it recursed at least as deep as the result; the
// walk must refuse every text from which the parser builds a tree deeper than the limit. The
// texts are well-formed ones of up to twice the limit, broken by a few random edits.
TEST (ParserWalk, RefusesEveryTextThatTheParserReadsDeeperThanTheLimit)
{
    const juce::StringArray pieces { "<a>", "</a>", "<a/>", "<a b=\"", "<a b='", "\"", "'", "/>", ">", "<!--", "-->",
                                     "<![CDATA[", "]]>", "&", ";", "&amp;", "&#x4", "&#12", "&<a>;", " ", "x", "=", "<" };
    juce::Random random (11);
    int deeperTrees = 0;

    for (int attempt = 0; attempt < 20000; ++attempt)
    {
        auto text = wellFormedElement (random, 1 + random.nextInt (2 * depthLimit));

        for (int edit = random.nextInt (4); --edit >= 0;)
        {
            const auto at = random.nextInt (text.length() + 1);

            if (random.nextBool())
                text = text.substring (0, at) + randomPick (random, pieces) + text.substring (at);
            else
                text = text.substring (0, at) + text.substring (at + 1 + random.nextInt (6));
        }

        // No processing instructions: they can make the parser loop forever, and are refused
        // before the walk. The closing blank keeps the parser from reading past the end of a
        // text that stops inside a hexadecimal reference.
        text << " ";

        const auto parsed = juce::parseXML (text);

        if (parsed != nullptr && depthOf (*parsed) > depthLimit)
        {
            ++deeperTrees;
            EXPECT_FALSE (zentrove::parserStaysWithin (text, depthLimit)) << text;
        }
    }

    // The texts must reach beyond the limit often enough for the check above to mean something.
    EXPECT_GT (deeperTrees, 1000);
}

TEST (ParserWalk, AcceptsWellFormedTextsWithinTheLimit)
{
    juce::Random random (12);

    for (int attempt = 0; attempt < 5000; ++attempt)
    {
        const auto levels = 1 + random.nextInt (depthLimit);
        const auto text = "<?xml version=\"1.0\"?>\r\n<!-- a comment -->" + wellFormedElement (random, levels);

        const auto parsed = juce::parseXML (text);
        ASSERT_NE (parsed, nullptr) << text;
        ASSERT_EQ (depthOf (*parsed), levels) << text;
        EXPECT_TRUE (zentrove::parserStaysWithin (text, depthLimit)) << text;
        EXPECT_FALSE (zentrove::parserStaysWithin (text, levels - 1)) << text;
    }
}
} // namespace
