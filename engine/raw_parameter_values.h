#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace zentrove
{
// The parameters' atomic raw values in real units, looked up once by ID so that the audio
// thread never searches for a parameter by name.
struct RawParameterValues
{
    static RawParameterValues lookUp (const juce::AudioProcessorValueTreeState& tree);

    const std::atomic<float>* bounces = nullptr;
    const std::atomic<float>* timeNumerator = nullptr;
    const std::atomic<float>* timeDenominator = nullptr;
    const std::atomic<float>* mode = nullptr;
    const std::atomic<float>* fade = nullptr;
    const std::atomic<float>* feedback = nullptr;
    const std::atomic<float>* damping = nullptr;
    const std::atomic<float>* spread = nullptr;
    const std::atomic<float>* frequency = nullptr;
    const std::atomic<float>* depth = nullptr;
    const std::atomic<float>* stereo = nullptr;
    const std::atomic<float>* input = nullptr;
    const std::atomic<float>* send = nullptr;
    const std::atomic<float>* returnLevel = nullptr;
};
} // namespace zentrove
