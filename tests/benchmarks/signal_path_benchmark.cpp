#include "tests/engine/processor_rendering.h"
#include "tests/support/allocation_counter.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
using namespace veilcast::testing;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

enum class Setting
{
    defaultPreset,
    worstCase,
    mono
};

// Stereo 48 kHz in blocks of 512 samples: the real-time factor (seconds of audio processed
// per second of CPU) and the CPU time per sample.
void processBlocks (benchmark::State& state, Setting setting)
{
    ZentroveTemplateAudioProcessor processor;
    if (setting == Setting::worstCase)
    {
        setParameter (processor, "Bounces", 32.0f);
        setParameter (processor, "Depth", 100.0f);
        setParameter (processor, "Damping", -60.0f);
        setParameter (processor, "Spread", 100.0f);
        setParameter (processor, "Stereo", 50.0f);
    }
    prepare (processor, setting == Setting::mono ? Layout::monoToMono : Layout::stereoToStereo, sampleRate, blockSize);

    juce::AudioBuffer<float> noise (2, blockSize);
    juce::Random random (11);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, noise, channel, 0, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    // Shown with its prefix: 1.06us is 1060 nanoseconds of CPU per sample.
    state.counters["cpu_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// prepareToPlay allocates and clears about 309 seconds of delay per channel.
void prepareToPlay (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (0));
    ZentroveTemplateAudioProcessor processor;
    HeapActivity lastPreparation;

    for (auto _ : state)
    {
        AllocationCounter counter;
        processor.prepareToPlay (rate, blockSize);
        lastPreparation = counter.activity();
    }

    state.counters["memory_MB"] = static_cast<double> (lastPreparation.bytesAllocated) / (1024.0 * 1024.0);
}

BENCHMARK_CAPTURE (processBlocks, default_preset_12_bounces, Setting::defaultPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processBlocks, worst_case_32_bounces, Setting::worstCase)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processBlocks, mono_default_preset, Setting::mono)->Unit (benchmark::kMicrosecond);
BENCHMARK (prepareToPlay)->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
