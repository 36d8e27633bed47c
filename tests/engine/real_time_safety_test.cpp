#include "tests/engine/processor_rendering.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
        #define VEILCAST_SANITIZED 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    #define VEILCAST_SANITIZED 1
#endif

namespace
{
using namespace veilcast::testing;

TEST (AllocationCounter, SeesTheHeapBeingUsed)
{
    AllocationCounter counter;
    auto numbers = std::make_unique<std::vector<int>> (100);
    numbers.reset();
    EXPECT_GE (counter.activity().allocations, 2u);
    EXPECT_GE (counter.activity().deallocations, 2u);
    EXPECT_GE (counter.activity().bytesAllocated, 400u);

    if (AllocationCounter::countsMalloc())
    {
        const AllocationCounter mallocCounter;
        // Volatile, so that the compiler cannot drop the pair.
        void* volatile block = std::malloc (64);
        std::free (block);
        const auto activity = mallocCounter.activity();
        EXPECT_EQ (activity.allocations, 1u);
        EXPECT_EQ (activity.deallocations, 1u);
    }
}

// One step of a host session: what changes before a block, and the block's length.
struct SessionStep
{
    int blockSize;
    float bounces;
    float mode;
    float fade;
    double bpm;
};

std::vector<SessionStep> sweep()
{
    std::vector<SessionStep> steps;
    juce::Random random (2024);
    // The count grows and shrinks across its whole range, the switches flip, the tempo moves,
    // and the blocks run from none to the largest announced, varying from one to the next.
    const int fixedSizes[] = { 0, 1, 4096, 0, 2, 4095, 17, 1 };
    for (int step = 0; step < 64; ++step)
    {
        const auto blockSize = step < 8 ? fixedSizes[step] : random.nextInt (4097);
        steps.push_back ({ blockSize,
                           static_cast<float> (1 + (step * 7) % 32),
                           static_cast<float> ((step / 3) % 2),
                           static_cast<float> ((step / 5) % 2),
                           40.0 + 13.0 * (step % 17) });
    }
    return steps;
}

struct SafetyCase
{
    double sampleRate;
    Layout layout;
};

TEST (RealTimeSafety, ProcessingTouchesNoHeapThroughAParameterSweep)
{
    const SafetyCase cases[] = {
        { 44100.0, Layout::stereoToStereo }, { 48000.0, Layout::stereoToStereo },
        { 96000.0, Layout::stereoToStereo }, { 192000.0, Layout::stereoToStereo },
        { 48000.0, Layout::monoToStereo },   { 48000.0, Layout::monoToMono },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.sampleRate);
        SCOPED_TRACE (static_cast<int> (example.layout));
        ZentroveTemplateAudioProcessor processor;
        TempoPlayHead playHead (120.0);
        processor.setPlayHead (&playHead);
        setParameter (processor, "Depth", 100.0f);
        setParameter (processor, "Stereo", 50.0f);
        setParameter (processor, "Spread", 100.0f);
        prepare (processor, example.layout, example.sampleRate, 4096);

        juce::AudioBuffer<float> buffer (2, 4096);
        juce::MidiBuffer midi;
        juce::Random random (1);
        std::size_t heapOperations = 0;
        auto step = 0;

        for (const auto& change : sweep())
        {
            setParameter (processor, "Bounces", change.bounces);
            setParameter (processor, "Mode", change.mode);
            setParameter (processor, "Fade", change.fade);
            setParameter (processor, "Damping", (step++ % 2) == 0 ? -60.0f : 45.0f);
            playHead.bpm = change.bpm;

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < change.blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numOutputs (example.layout), 0, change.blockSize);

            AllocationCounter counter;
            processor.processBlock (block, midi);
            const auto activity = counter.activity();
            heapOperations += activity.allocations + activity.deallocations;
        }

        EXPECT_EQ (heapOperations, 0u);
        EXPECT_EQ (processor.currentBpm.load(), static_cast<float> (sweep().back().bpm));
    }
}

// The audio thread's stack is the host's: put some of it in place, as a host's audio thread
// that has run before has it, so that only the plug-in's own memory is counted.
void touchStack()
{
    volatile char stack[256 * 1024];
    for (size_t i = 0; i < sizeof (stack); i += 512)
        stack[i] = 0;
}

// The plug-in's code is mapped in as it first runs, and a host's audio thread has run it before:
// another instance runs it through the same settings, so that only this instance's own memory
// is counted.
void runTheCodeOnce (const juce::AudioBuffer<float>& noise)
{
    ZentroveTemplateAudioProcessor other;
    setParameter (other, "Depth", 100.0f);
    setParameter (other, "Damping", -60.0f);
    setParameter (other, "Spread", 100.0f);
    setParameter (other, "Stereo", 50.0f);
    prepare (other, Layout::stereoToStereo, 8000.0, noise.getNumSamples(), false);
    juce::MidiBuffer midi;
    for (const auto bounces : { 1.0f, 32.0f })
    {
        setParameter (other, "Bounces", bounces);
        for (int block = 0; block < 20; ++block)
        {
            auto buffer = noise;
            other.processBlock (buffer, midi);
        }
        other.reset();
    }
}

long pageFaultsOfThisThread()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Preparation puts every page the signal path will touch in place: seconds of processing at
// the largest setting, through a growing bounce count and a reset, fault on none of them.
TEST (RealTimeSafety, ProcessingAfterPreparationTakesNoPageFault)
{
#if VEILCAST_SANITIZED
    GTEST_SKIP() << "the sanitizers' run-time maps its own shadow memory and type caches as it goes";
#endif
    for (const auto sampleRate : { 48000.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        constexpr int blockSize = 512;
        ZentroveTemplateAudioProcessor processor;
        TempoPlayHead playHead (120.0);
        processor.setPlayHead (&playHead);
        setParameter (processor, "Bounces", 1.0f);
        setParameter (processor, "Depth", 100.0f);
        setParameter (processor, "Damping", -60.0f);
        setParameter (processor, "Spread", 100.0f);
        setParameter (processor, "Stereo", 50.0f);

        juce::AudioBuffer<float> noise (2, blockSize);
        juce::Random random (3);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                noise.setSample (channel, i, random.nextFloat() - 0.5f);
        auto buffer = noise;
        juce::MidiBuffer midi;
        const auto numBlocks = static_cast<int> (3.0 * sampleRate) / blockSize;

        prepare (processor, Layout::stereoToStereo, sampleRate, blockSize, false);
        touchStack();
        runTheCodeOnce (noise);
        const auto before = pageFaultsOfThisThread();
        for (int block = 0; block < numBlocks; ++block)
        {
            if (block == 10)
                setParameter (processor, "Bounces", 32.0f);
            if (block == numBlocks / 2)
                processor.reset();

            buffer.makeCopyOf (noise, true);
            processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (pageFaultsOfThisThread() - before, 0);
        EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
    }
}

struct FailureCase
{
    const char* what;
    std::size_t smallestFailingSize;
};

// Memory that cannot be had, first only the large delay memories, then every block buffer.
TEST (RealTimeSafety, WithoutItsMemoryTheProcessorIsSilentAndRecovers)
{
    const FailureCase cases[] = {
        { "delay memories", 1u << 20 },
        { "block buffers", 1 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.what);
        ZentroveTemplateAudioProcessor processor;
        const auto loudestOfNoise = [&processor]
        {
            juce::AudioBuffer<float> buffer (2, 2048);
            juce::Random random (5);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            render (processor, buffer, 512);
            return juce::jmax (buffer.getMagnitude (0, 0, 2048), buffer.getMagnitude (1, 0, 2048));
        };

        {
            const AllocationFailure failure (example.smallestFailingSize);
            prepare (processor, Layout::stereoToStereo, 48000.0, 512);
        }
        EXPECT_EQ (loudestOfNoise(), 0.0f);

        prepare (processor, Layout::stereoToStereo, 48000.0, 512);
        EXPECT_GT (loudestOfNoise(), 0.1f);
    }
}
} // namespace
