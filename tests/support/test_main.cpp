#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs with JUCE initialised on this thread, which becomes the message thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
