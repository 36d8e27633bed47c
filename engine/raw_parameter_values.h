#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace zentrove
{
// The parameters' atomic raw values in real units, looked up once by ID so that the audio
// thread never searches for a parameter by name. A raw value that is not a finite number is
// not taken: the read gives the last finite value instead, or the default before any.
class RawParameterValues
{
public:
    enum Parameter
    {
        bounces,
        timeNumerator,
        timeDenominator,
        mode,
        fade,
        feedback,
        damping,
        spread,
        frequency,
        depth,
        stereo,
        input,
        send,
        returnLevel,
        numParameters
    };

    static RawParameterValues lookUp (const juce::AudioProcessorValueTreeState& tree);

    // Called on the audio thread.
    float read (Parameter parameter);

private:
    struct Entry
    {
        const std::atomic<float>* value = nullptr;
        float lastFinite = 0.0f;
    };

    std::array<Entry, numParameters> entries;
};
} // namespace zentrove
