#include "tests/fuzz/fuzz_checks.h"

#include "presets/preset_warning.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veilcast::fuzzing
{
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 64;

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

    void checkStateRestores (ZentroveTemplateAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        ZentroveTemplateAudioProcessor restored;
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

std::unique_ptr<ZentroveTemplateAudioProcessor> createPreparedProcessor()
{
    auto processor = std::make_unique<ZentroveTemplateAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void checkProcessorStillWorks (ZentroveTemplateAudioProcessor& processor)
{
    checkRendersFiniteAudio (processor);
    checkStateRestores (processor);
}

juce::File scratchFolder()
{
    return juce::File ("~/scratch");
}
} // namespace veilcast::fuzzing
