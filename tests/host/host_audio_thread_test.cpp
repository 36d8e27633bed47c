#include "tests/host/hosted_plugin.h"
#include "tests/host/thread_heap_counter.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
using veilcast::host::FixedTempoPlayHead;
using veilcast::host::loadBuiltPlugin;
using veilcast::host::parameterAt;
using veilcast::host::ThreadHeapCounter;

struct HeapCalls
{
    std::size_t allocations = 0;
    std::size_t deallocations = 0;
};

// Runs the work on a thread of its own, as a host's audio thread, and counts its heap calls.
// What the thread does first is not counted: the first calls on a new thread pay once for
// what lives as long as the thread (the loader's block for a module's thread-local variables,
// the host's own buffer lists growing to size).
template <typename FirstCalls, typename Work>
HeapCalls heapCallsOnAnotherThread (FirstCalls&& firstCalls, Work&& work)
{
    HeapCalls calls;
    std::thread audioThread ([&]
    {
        firstCalls();
        const ThreadHeapCounter counter;
        work();
        calls = { counter.allocations(), counter.deallocations() };
    });
    audioThread.join();
    return calls;
}

const void* moduleBaseOf (const void* address)
{
    Dl_info info {};
    return dladdr (address, &info) != 0 ? info.dli_fbase : nullptr;
}

// Keeps the compiler from pairing away an allocation with its release.
void* kept (void* pointer)
{
    asm volatile ("" : : "g"(pointer) : "memory");
    return pointer;
}

// The counter is only as good as what it sees: heap calls made directly, through operator new
// and inside the C and C++ libraries, only on the counted thread; and the allocator that a
// module loaded later binds to must be the one this executable exports.
TEST (ThreadHeapCounter, SeesEveryKindOfHeapCallAndIsTheAllocatorLoadedModulesUse)
{
    const auto calls = heapCallsOnAnotherThread ([] {}, []
    {
        std::free (kept (std::malloc (24)));
        std::free (kept (std::calloc (3, 8)));
        std::free (kept (std::realloc (nullptr, 40)));
        std::free (kept (aligned_alloc (64, 128)));
        void* aligned = nullptr;
        if (posix_memalign (&aligned, 32, 48) == 0)
            std::free (kept (aligned));
        delete static_cast<int*> (kept (new int (7)));
        std::free (kept (strdup ("a string the C library copies")));
        std::string text (200, 'x');
        kept (text.data());
    });

    const auto alignedAllocations = ThreadHeapCounter::seesAlignedAllocations() ? 2u : 0u;
    EXPECT_EQ (calls.allocations, 6u + alignedAllocations);
    EXPECT_EQ (calls.deallocations, 8u);

    std::atomic<bool> counterReady { false };
    std::thread otherThread ([&]
    {
        while (! counterReady.load())
            std::this_thread::yield();
        std::free (kept (std::malloc (24)));
    });
    {
        const ThreadHeapCounter counter;
        counterReady.store (true);
        otherThread.join();
        EXPECT_EQ (counter.allocations(), 0u);
    }

    const auto* executable = moduleBaseOf (reinterpret_cast<const void*> (&kept));
    EXPECT_EQ (moduleBaseOf (dlsym (RTLD_DEFAULT, "malloc")), executable);
    EXPECT_EQ (moduleBaseOf (dlsym (RTLD_DEFAULT, "free")), executable);
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
};

// Through the bundle's VST3 interface, as a host runs it: once prepared, processing touches the
// heap neither in the plug-in nor in JUCE's wrapper around it, while the host automates
// parameters between blocks.
TEST (HostedAudioThread, ProcessingAllocatesNothingInEveryLayout)
{
    const LayoutCase cases[] = {
        { "mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
        { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
        { "stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 256;

        auto instance = loadBuiltPlugin (sampleRate, blockSize);
        ASSERT_NE (instance, nullptr);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (example.input);
        layout.outputBuses.add (example.output);
        ASSERT_TRUE (instance->setBusesLayout (layout));

        FixedTempoPlayHead playHead (120.0);
        instance->setPlayHead (&playHead);
        instance->prepareToPlay (sampleRate, blockSize);

        const auto channels = juce::jmax (example.input.size(), example.output.size());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        auto& automated = parameterAt (*instance, 5);

        const auto processBlocks = [&] (int first, int count)
        {
            for (int block = first; block < first + count; ++block)
            {
                for (int channel = 0; channel < channels; ++channel)
                    for (int sample = 0; sample < blockSize; ++sample)
                        buffer.setSample (channel, sample, std::sin (0.01f * static_cast<float> (block * blockSize + sample)));

                automated.setValue (static_cast<float> (block % 16) / 16.0f);
                instance->processBlock (buffer, midi);
            }
        };

        const auto calls = heapCallsOnAnotherThread ([&] { processBlocks (0, 4); }, [&] { processBlocks (4, 64); });

        EXPECT_EQ (calls.allocations, 0u);
        EXPECT_EQ (calls.deallocations, 0u);
        instance->releaseResources();
    }
}
} // namespace
