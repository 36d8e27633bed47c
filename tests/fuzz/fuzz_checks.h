#pragma once

#include "engine/processor.h"

namespace veilcast::fuzzing
{
// Sets up what every fuzz target needs once: JUCE, a temporary HOME folder (so that nothing
// touches the real user's files) and preset warnings that go nowhere instead of opening boxes.
void initialiseFuzzing();

// A processor prepared to play, as a host holds it when a state or preset arrives.
std::unique_ptr<ZentroveTemplateAudioProcessor> createPreparedProcessor();

// Aborts unless the processor still renders finite audio and saves a state that restores into a
// fresh processor with the same parameters and preset name.
void checkProcessorStillWorks (ZentroveTemplateAudioProcessor& processor);

// A folder inside the temporary HOME, for files a target writes.
juce::File scratchFolder();
} // namespace veilcast::fuzzing
