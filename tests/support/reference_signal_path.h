/*
 * Holds the state and interfaces of an effect with up to 32 delay bounces on each of two chains.
 * ReferenceSignalPath owns the block buffers, the smoothers and a BounceEngine, and takes its
 * settings from the processor it is tied to. The engine receives the left and right sends with
 * buffers of control values and writes the wet pair. Each chain has its own delay lines, filters
 * and LFO, whose state lasts from block to block, so preparation comes before processing and
 * blocks must arrive in order.
 */
#pragma once

#include "engine/block_buffer.h"
#include "engine/delay_memory.h"
#include "engine/raw_parameter_values.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class ZentroveTemplateAudioProcessor;

// The signal path written plainly, sample by sample and bounce by bounce, as the plug-in
// computed it before it was made faster. The plug-in's output is held to it bit for bit, and
// the benchmark measures the plug-in against it.
namespace veilcast::testing::reference
{
constexpr int kMaximumBounces = 32;
constexpr int kNumChains = 2;

using zentrove::BlockBuffer;
using BounceBlockBuffers = std::array<BlockBuffer, kMaximumBounces>;

// One target covers a whole render call while the output has room for a value per sample. The
// state carried between calls sits here, so two parameters cannot share an instance.
struct ParameterSmoother
{
    float coefficient = 0.0f;
    float current = 0.0f;
    int resetMarker = -1;

    void prepare (float samplesPerCycle);
    void armJump();
    void render (float target, float* output, int numSamples);
};

struct DampingFilter
{
    float lowpassState = 0.0f;
    float lowpassCoefficient = 0.0f;
    float lowpassCutoff = -1.0f;
    float lowpassOmega = 0.0f;
    float highpassState = 0.0f;
    float highpassCoefficient = 0.0f;
    float highpassCutoff = -1.0f;
    float highpassOmega = 0.0f;

    void prepare (float sampleRate);
    void reset();
    float processFrame (float input, float amount);
};

struct BounceDelayLine
{
    // Points into the slice handed to prepare. The struct has no destructor to free it, so the
    // slice's owner must keep it alive while the line is in use.
    float* memory = nullptr;
    int length = 0;
    int writePosition = 0;
    double sampleRate = 0.0;
    int maxDelaySamples = 0;
    int samplesWritten = 0;

    void prepare (float* slice, int sliceLength, double rate);
    void clear();
    float process (float input, float delaySeconds);
    float heardAt (int index) const;
};

struct TableLfo
{
    TableLfo();

    float phase = 0.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    int resetMarker = -1;
    std::array<float, 2048> sineTable {};
    // 325.79016 is 2047 / 2π, so an angle of 2π scales to 2047, the last index of the 2048-entry
    // table.
    float indexScale = 325.79016f;

    void prepare (float sampleRate);
    void armPhaseReset();
    void render (const float* frequency, const float* offset, float* output, int numSamples);
};

class BounceEngine
{
public:
    bool allocateBlockBuffers (int maximumBlockSize);
    void release();
    bool prepare (float sampleRate);
    void reset();
    void clearBounce (int bounce, int mode);
    // Intervals and positions hold one buffer per bounce, while bounceCount, mode and fade are
    // single values for the whole call. bounceCount must not exceed 32, the size of the per-bounce
    // arrays.
    void process (const float* sendLeft,
                  const float* sendRight,
                  int bounceCount,
                  int mode,
                  const BounceBlockBuffers& intervals,
                  const BounceBlockBuffers& positions,
                  const float* feedback,
                  const float* damping,
                  int fade,
                  const float* frequency,
                  const float* depth,
                  const float* stereo,
                  float* wetLeft,
                  float* wetRight,
                  int numSamples);

    static int lineIndex (int bounce, int mode);

private:
    bool runChain (int channel,
                   const float* send,
                   int bounceCount,
                   int mode,
                   const BounceBlockBuffers& intervals,
                   const float* feedback,
                   const float* damping,
                   bool fadeEveryBounce,
                   const float* depth,
                   int numSamples);
    void placeInStereo (int bounce, const float* position, int numSamples);
    bool sumBounces (int channel, int bounceCount, float* wet, int numSamples) const;
    void releaseBlockBuffers();
    void releaseDelayMemories();

    float chainOutput[kNumChains][kMaximumBounces] {};
    std::array<BounceBlockBuffers, kNumChains> bounceOutputs;
    float lastOutput[kNumChains] {};
    std::array<zentrove::DelayMemory, kNumChains> delayMemory;
    int totalLineLength = 0;
    // One length per bounce with no chain index, unlike the lines themselves, so both chains share
    // the figure.
    std::array<int, kMaximumBounces> lineLengths {};
    BounceDelayLine lines[kNumChains][kMaximumBounces];
    // Each LFO carries its own table of 2048 floats, so the pair adds 16 KiB to the engine object
    // and to whatever contains it.
    TableLfo lfos[kNumChains];
    std::array<BlockBuffer, kNumChains> lfoOutputs;
    DampingFilter filters[kNumChains][kMaximumBounces];
};
} // namespace veilcast::testing::reference

namespace veilcast::testing
{
// The reference path beside a processor: it reads that processor's parameters, play head and
// bus layout, and is prepared, reset and driven like it.
class ReferenceSignalPath
{
public:
    explicit ReferenceSignalPath (ZentroveTemplateAudioProcessor& processorToFollow);

    void prepareToPlay (double sampleRate, int maximumBlockSize);
    void reset();
    void processBlock (juce::AudioBuffer<float>& buffer);

private:
    enum BlockSlot
    {
        dryLeft,
        dryRight,
        sendLeft,
        sendRight,
        wetLeft,
        wetRight,
        outLeft,
        outRight,
        // Must stay last: its value, 8, counts the slots above it and sizes blockBuffers.
        numBlockSlots
    };

    enum SmoothedParameter
    {
        feedbackGain,
        dampingAmount,
        spread,
        modulationFrequency,
        modulationDepth,
        stereoOffset,
        inputLevel,
        sendLevel,
        returnLevel,
        // Counts the nine entries above and sizes both parameterBuffers and parameterSmoothers, so
        // one enumerator picks a parameter's buffer and its smoother.
        numSmoothedParameters
    };

    void processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    float hostTempo() const;
    void clearBouncesComingIntoUse (int bounceCount, int mode);
    void renderIntervals (int bounceCount, int mode, float timeSeconds, int numSamples);
    void renderPositions (int bounceCount, int numSamples);
    bool allocateBlockBuffers (int maximumBlockSize);
    void releaseBlockBuffers();

    // Held by reference, so the processor must outlive this object.
    ZentroveTemplateAudioProcessor& processor;
    zentrove::RawParameterValues rawValues;
    int activeBounceCount = 0;
    std::array<zentrove::BlockBuffer, numBlockSlots> blockBuffers;
    reference::BounceBlockBuffers intervalBuffers;
    reference::BounceBlockBuffers panBuffers;
    std::array<zentrove::BlockBuffer, numSmoothedParameters> parameterBuffers;
    std::array<reference::ParameterSmoother, reference::kMaximumBounces> intervalSmoothers;
    std::array<reference::ParameterSmoother, numSmoothedParameters> parameterSmoothers;
    reference::BounceEngine bounceEngine;
    int preparedBlockSize = 0;
};
} // namespace veilcast::testing
