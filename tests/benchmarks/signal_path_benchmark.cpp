#include "tests/engine/processor_rendering.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/reference_signal_path.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <ctime>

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

void setWorstCase (ZentroveTemplateAudioProcessor& processor)
{
    setParameter (processor, "Bounces", 32.0f);
    setParameter (processor, "Depth", 100.0f);
    setParameter (processor, "Damping", -60.0f);
    setParameter (processor, "Spread", 100.0f);
    setParameter (processor, "Stereo", 50.0f);
}

juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> noise (2, blockSize);
    juce::Random random (11);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);
    return noise;
}

void processNoise (ZentroveTemplateAudioProcessor& processor, const juce::AudioBuffer<float>& noise, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom (channel, 0, noise, channel, 0, blockSize);
    processor.processBlock (buffer, midi);
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
}

// The real-time factor (seconds of audio processed per second of CPU) and the CPU time per
// sample.
void countSpeed (benchmark::State& state, double rate)
{
    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    state.counters["realtime_factor"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
    // Shown with its prefix: 1.06us is 1060 nanoseconds of CPU per sample.
    state.counters["cpu_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Stereo 48 kHz in blocks of 512 samples.
void processBlocks (benchmark::State& state, Setting setting)
{
    ZentroveTemplateAudioProcessor processor;
    if (setting == Setting::worstCase)
        setWorstCase (processor);
    prepare (processor, setting == Setting::mono ? Layout::monoToMono : Layout::stereoToStereo, sampleRate, blockSize);

    const auto noise = noiseBlock();
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    for (auto _ : state)
        processNoise (processor, noise, buffer);

    countSpeed (state, sampleRate);
}

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

// The plug-in's signal path and the plain per-sample reference beside it, in turns over the
// same blocks in one run, so that both see the same machine: the CPU time of each per block
// and speedup, the reference's time over the plug-in's.
void againstReference (benchmark::State& state, Setting setting)
{
    ZentroveTemplateAudioProcessor processor;
    if (setting == Setting::worstCase)
        setWorstCase (processor);
    prepare (processor, setting == Setting::mono ? Layout::monoToMono : Layout::stereoToStereo, sampleRate, blockSize);
    ReferenceSignalPath reference (processor);
    reference.prepareToPlay (sampleRate, blockSize);
    reference.reset();

    const auto noise = noiseBlock();
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    juce::AudioBuffer<float> referenceBuffer (processor.getTotalNumOutputChannels(), blockSize);
    auto pluginSeconds = 0.0;
    auto referenceSeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = threadSeconds();
        processNoise (processor, noise, buffer);
        const auto pluginDone = threadSeconds();

        for (int channel = 0; channel < referenceBuffer.getNumChannels(); ++channel)
            referenceBuffer.copyFrom (channel, 0, noise, channel, 0, blockSize);
        const auto referenceStart = threadSeconds();
        reference.processBlock (referenceBuffer);
        benchmark::DoNotOptimize (referenceBuffer.getReadPointer (0));
        const auto referenceDone = threadSeconds();

        pluginSeconds += pluginDone - start;
        referenceSeconds += referenceDone - referenceStart;
    }

    const auto blocks = static_cast<double> (state.iterations());
    state.counters["plugin_us"] = pluginSeconds / blocks * 1.0e6;
    state.counters["reference_us"] = referenceSeconds / blocks * 1.0e6;
    state.counters["speedup"] = referenceSeconds / pluginSeconds;
}

enum class BlockEvent
{
    none,
    bouncesFrom1To32,
    resetBefore
};

// The dearest single blocks of the worst case, at the rate given as the argument: one where the
// bounce count has grown from 1 to 32 since the block before, and one after a reset (which JUCE
// calls from the host's processing calls), next to an ordinary block. Each must stay within
// its real-time budget like the ordinary one.
void worstBlocks (benchmark::State& state, BlockEvent event)
{
    const auto rate = static_cast<double> (state.range (0));
    ZentroveTemplateAudioProcessor processor;
    setWorstCase (processor);
    prepare (processor, Layout::stereoToStereo, rate, blockSize);
    auto* bounces = processor.getValueTreeState().getParameter ("Bounces");

    const auto noise = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < 100; ++block)
        processNoise (processor, noise, buffer);

    for (auto _ : state)
    {
        if (event == BlockEvent::bouncesFrom1To32)
        {
            state.PauseTiming();
            bounces->setValueNotifyingHost (bounces->convertTo0to1 (1.0f));
            processNoise (processor, noise, buffer);
            bounces->setValueNotifyingHost (bounces->convertTo0to1 (32.0f));
            state.ResumeTiming();
        }
        else if (event == BlockEvent::resetBefore)
        {
            processor.reset();
        }

        processNoise (processor, noise, buffer);
    }

    countSpeed (state, rate);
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
BENCHMARK_CAPTURE (againstReference, worst_case_32_bounces, Setting::worstCase)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (againstReference, default_preset_12_bounces, Setting::defaultPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (againstReference, mono_default_preset, Setting::mono)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (worstBlocks, ordinary_block, BlockEvent::none)->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (worstBlocks, bounces_1_to_32, BlockEvent::bouncesFrom1To32)->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (worstBlocks, reset_then_block, BlockEvent::resetBefore)->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);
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
