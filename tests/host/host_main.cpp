#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The host's message thread is the test thread, as in a DAW's user-interface thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
