#include "editor/fonts.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// This program never initialises JUCE: the fonts are made while the library loads, before a
// host's first call lets the plug-in initialise JUCE, and must not depend on it.
namespace
{
TEST (FontsAtLoadTime, AreCompleteWithoutAnInitialisedJuce)
{
    ASSERT_EQ (juce::MessageManager::getInstanceWithoutCreating(), nullptr);

    const auto typeface = zentrove::Fonts::title.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Inter");
    EXPECT_EQ (typeface, zentrove::Fonts::DINosaur.getTypefacePtr());
    EXPECT_NEAR (zentrove::Fonts::title.getHeightInPoints(), 13.0f, 1.0e-4f);

    juce::GlyphArrangement text;
    text.addLineOfText (zentrove::Fonts::title, "Veilcast 2.0.3", 0.0f, 0.0f);
    juce::Path outlines;
    text.createPath (outlines);
    EXPECT_GT (outlines.getBounds().getWidth(), 40.0f);
}
} // namespace
