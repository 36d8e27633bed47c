#pragma once

#include "engine/processor.h"

namespace veilcast::fuzzing
{
// Sets up what every fuzz target needs once: JUCE, a temporary HOME folder (so that nothing
// touches the real user's files) and preset warnings that go nowhere instead of opening boxes.
void initialiseFuzzing();

// A processor prepared to play, as a host holds it when a state or preset arrives. It is made
// and prepared once, at a low sample rate and block size so that its delay memory is small,
// and reused for every input: before each one it is handed back the parameters and preset of a
// fresh processor, and its delay memories are cleared.
class FuzzedProcessor
{
public:
    FuzzedProcessor();

    FuzzedProcessor (const FuzzedProcessor&) = delete;
    FuzzedProcessor& operator= (const FuzzedProcessor&) = delete;

    // The processor with every parameter, the preset and the delay memories as when fresh.
    ZentroveTemplateAudioProcessor& freshProcessor();

    // Aborts unless the processor still renders finite audio and saves a state that restores,
    // into a processor in the fresh state, with the same parameters and preset name.
    void checkStillWorks();

private:
    void makeFresh (ZentroveTemplateAudioProcessor& target) const;

    ZentroveTemplateAudioProcessor processor;
    ZentroveTemplateAudioProcessor restored;
    const juce::ValueTree freshParameters;
};

// The one processor of a fuzz target, made on first use and kept until the process ends.
FuzzedProcessor& fuzzedProcessor();

// A folder inside the temporary HOME, for files a target writes.
juce::File scratchFolder();
} // namespace veilcast::fuzzing
