#include "tests/fuzz/fuzz_checks.h"

#include "common/constants.h"
#include "presets/preset_warning.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veilcast::fuzzing
{
namespace
{
    // Far below any host's rate, so that clearing the delay memories (309 seconds of samples per
    // chain) and rendering a few blocks cost little per input; the signal path takes any rate.
    constexpr double sampleRate = 200.0;
    constexpr int blockSize = 16;

    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "fuzz check failed: %s\n", what);
            std::abort();
        }
    }

    void checkRendersFiniteAudio (ZentroveTemplateAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int sample = 0; sample < blockSize; ++sample)
                buffer.setSample (channel, sample, std::sin (0.05f * static_cast<float> (sample + channel)));

        juce::MidiBuffer midi;
        for (int block = 0; block < 4; ++block)
            processor.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int sample = 0; sample < blockSize; ++sample)
                require (std::isfinite (buffer.getSample (channel, sample)), "the processor renders finite samples");
    }

    void checkStateRestores (ZentroveTemplateAudioProcessor& processor, ZentroveTemplateAudioProcessor& restored)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        require (restored.getPresetManager().getPresetName() == processor.getPresetManager().getPresetName(),
                 "the restored state names the same preset");

        const auto& parameters = processor.getParameters();
        const auto& restoredParameters = restored.getParameters();
        require (parameters.size() == restoredParameters.size(), "both processors have the same parameters");

        for (int index = 0; index < parameters.size(); ++index)
        {
            const auto value = parameters[index]->getValue();
            const auto restoredValue = restoredParameters[index]->getValue();
            const auto inRange = value >= 0.0f && value <= 1.0f;
            const auto restoredAlike = std::abs (restoredValue - value) <= 1.0e-6f;

            if (! inRange || ! restoredAlike)
                std::fprintf (stderr, "parameter %d: %.9g, restored as %.9g\n", index, static_cast<double> (value), static_cast<double> (restoredValue));

            require (inRange, "every normalised value lies in 0..1");
            require (restoredAlike, "every parameter is restored");
        }
    }
} // namespace

void initialiseFuzzing()
{
    // Never shut down: JUCE's shutdown at exit would run after its own statics are gone.
    juce::initialiseJuce_GUI();

    static const auto home = juce::File::createTempFile ("fuzz-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    zentrove::setPresetWarningHandler ([] (const juce::MessageBoxOptions&) {});
}

FuzzedProcessor::FuzzedProcessor()
    : freshParameters (processor.getValueTreeState().copyState())
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void FuzzedProcessor::makeFresh (ZentroveTemplateAudioProcessor& target) const
{
    // Directly rather than through a saved state, so that parsing is spent on the input alone.
    target.getValueTreeState().replaceState (freshParameters.createCopy());
    target.getPresetManager().setPresetPath (zentrove::kDefaultPresetPath);
}

ZentroveTemplateAudioProcessor& FuzzedProcessor::freshProcessor()
{
    makeFresh (processor);
    processor.reset();
    return processor;
}

void FuzzedProcessor::checkStillWorks()
{
    checkRendersFiniteAudio (processor);
    makeFresh (restored);
    checkStateRestores (processor, restored);
}

FuzzedProcessor& fuzzedProcessor()
{
    // Never destroyed, like JUCE itself here: its destruction at exit would outlive JUCE's statics.
    static auto* const fuzzed = new FuzzedProcessor();
    return *fuzzed;
}

juce::File scratchFolder()
{
    return juce::File ("~/scratch");
}
} // namespace veilcast::fuzzing
