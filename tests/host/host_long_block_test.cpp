#include "tests/host/raw_vst3_plugin.h"
#include "tests/host/thread_heap_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

namespace
{
using namespace Steinberg;
using veilcast::host::ParameterPoint;
using veilcast::host::RawVst3Plugin;
using veilcast::host::ThreadHeapCounter;
using veilcast::host::Vst3Module;

// Long enough for the echoes of the first samples to come back: the default delay (a beat at
// 120 beats per minute, 24000 samples at 48 kHz) is longer than one 8192-sample block.
constexpr int totalSamples = 4 * 8192;

// A tone and sparse clicks, different on each side, so that a sample landing at the wrong place
// or on the wrong side changes the output.
juce::AudioBuffer<float> testSignal()
{
    juce::AudioBuffer<float> signal (2, totalSamples);
    for (int sample = 0; sample < totalSamples; ++sample)
    {
        const auto time = static_cast<float> (sample);
        const auto click = sample % 3001 == 0 ? 0.8f : 0.0f;
        signal.setSample (0, sample, 0.3f * std::sin (0.013f * time) + click);
        signal.setSample (1, sample, 0.2f * std::sin (0.021f * time + 1.0f) - click);
    }
    return signal;
}

// A change of the parameter with this title, sent with the block that starts at the sample.
struct ChangeWithBlock
{
    int blockStart;
    const char* title;
    Steinberg::int32 offset;
    double value;
};

// What the plug-in puts out for the whole signal sent in blocks of the given length, after
// announcing the given largest block.
juce::AudioBuffer<float> processedInBlocks (Steinberg::int32 announced, int blockLength,
                                            std::optional<ChangeWithBlock> change = std::nullopt)
{
    juce::AudioBuffer<float> output (2, totalSamples);
    output.clear();

    Vst3Module module;
    RawVst3Plugin plugin (module);
    EXPECT_TRUE (plugin.isOpen());
    if (! plugin.isOpen() || ! plugin.startProcessing (announced))
    {
        ADD_FAILURE() << "the plug-in did not start processing";
        return output;
    }

    const auto input = testSignal();
    for (int start = 0; start < totalSamples; start += blockLength)
    {
        std::optional<ParameterPoint> point;
        if (change.has_value() && change->blockStart == start)
            point = ParameterPoint { plugin.parameterId (change->title), change->offset, change->value };
        EXPECT_EQ (plugin.process (input, output, start, blockLength, point), kResultOk) << "block at " << start;
    }
    return output;
}

// The first sample where two outputs differ in any bit, or -1.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    for (int sample = 0; sample < totalSamples; ++sample)
        if (std::memcmp (a.getReadPointer (channel, sample), b.getReadPointer (channel, sample), sizeof (float)) != 0)
            return sample;
    return -1;
}

struct LongBlockCase
{
    const char* name;
    Steinberg::int32 announced;
    int sent;
    // The host that keeps to what it announced sends the same audio in blocks of this length.
    Steinberg::int32 keptAnnounced;
    int keptBlock;
};

// A block longer than announced is processed as the same audio sent in blocks of the prepared
// length, bit for bit. An announced largest block of zero or less leaves the plug-in prepared for
// the length it had (1024 samples from its creation), so the blocks sent fit.
TEST (HostedLongBlock, ProcessesAsTheSameAudioInBlocksOfThePreparedLength)
{
    const LongBlockCase cases[] = {
        { "64 announced, 8192 sent", 64, 8192, 64, 64 },
        { "0 announced, 512 sent", 0, 512, 512, 512 },
        { "-1 announced, 512 sent", -1, 512, 512, 512 },
        { "-1 announced, 8192 sent", -1, 8192, 1024, 1024 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        const auto sent = processedInBlocks (example.announced, example.sent);
        const auto kept = processedInBlocks (example.keptAnnounced, example.keptBlock);

        // The plug-in worked on the signal: its output is neither silence nor the input as it came.
        const auto input = testSignal();
        EXPECT_GT (sent.getMagnitude (0, 0, totalSamples), 0.1f);
        EXPECT_NE (firstDifference (sent, input, 0), -1);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (firstDifference (sent, kept, channel), -1) << "channel " << channel;
    }
}

// A parameter change that comes with a long block takes effect from the block's start, wherever
// in the block it lies, as JUCE applies the changes of every block: the output is that of a host
// that keeps to the announced length and sends the change with its first block of the same audio.
TEST (HostedLongBlock, ItsParameterChangeTakesEffectFromItsStart)
{
    const Steinberg::int32 offsets[] = { 0, 5000, 8191 };
    const auto unchanged = processedInBlocks (64, 8192);

    for (const auto offset : offsets)
    {
        SCOPED_TRACE (offset);
        const auto sent = processedInBlocks (64, 8192, ChangeWithBlock { 8192, "Input", offset, 0.3 });
        const auto kept = processedInBlocks (64, 64, ChangeWithBlock { 8192, "Input", 0, 0.3 });

        EXPECT_NE (firstDifference (sent, unchanged, 0), -1);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (firstDifference (sent, kept, channel), -1) << "channel " << channel;
    }
}

// Splitting a long block into pieces on the host's audio thread touches no heap.
TEST (HostedLongBlock, AllocatesNothingOnTheAudioThread)
{
    Vst3Module module;
    RawVst3Plugin plugin (module);
    ASSERT_TRUE (plugin.isOpen());
    ASSERT_TRUE (plugin.startProcessing (64));

    const auto input = testSignal();
    juce::AudioBuffer<float> output (2, totalSamples);
    std::size_t allocations = 0;
    std::size_t deallocations = 0;
    bool processed = true;

    std::thread audioThread ([&]
    {
        // The first call on a new thread pays once for what lives as long as the thread; it is a
        // block of the announced length, so that the first long block is counted too.
        plugin.process (input, output, 0, 64);

        const ThreadHeapCounter counter;
        for (int block = 0; block < 3; ++block)
            processed = plugin.process (input, output, 64 + block * 8192, 8192) == kResultOk && processed;
        allocations = counter.allocations();
        deallocations = counter.deallocations();
    });
    audioThread.join();

    EXPECT_TRUE (processed);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (deallocations, 0u);
    EXPECT_GT (output.getMagnitude (0, 64, 3 * 8192), 0.1f);
}
} // namespace
