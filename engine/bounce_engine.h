#pragma once

#include "engine/block_buffer.h"
#include "engine/bounce_delay_line.h"
#include "engine/bounce_lanes.h"
#include "engine/damping_filter.h"
#include "engine/delay_memory.h"
#include "engine/table_lfo.h"

#include <array>

namespace zentrove
{
constexpr int kMaximumBounces = 32;
constexpr int kNumChains = 2;

using BounceBlockBuffers = std::array<BlockBuffer, kMaximumBounces>;

// The signal core: per channel a chain of up to 32 bounces, each a modulated delay line behind a
// damping filter, the last feeding back into the first; every bounce is placed in the stereo
// field and the bounces of a channel add up to its wet signal.
class BounceEngine
{
public:
    // The per-block buffers; false when they could not all be had (none are kept then).
    bool allocateBlockBuffers (int maximumBlockSize);
    // Frees the block buffers and the delay memories; the lines stay silent until prepared again.
    void release();

    // Sizes the lines and prepares everything for the rate, then resets. False when the delay
    // memories cannot be had; the lines are then without memory and stay silent.
    bool prepare (float sampleRate);
    void reset();

    // Silences the line and filters that bounce b uses in this mode, on both channels.
    void clearBounce (int bounce, int mode);

    // Stereo exactly when both sendRight and wetRight are given. mode: 0 Up, otherwise Down;
    // fade: 0 Bounce, otherwise Round. A send sample that is not a finite number enters as
    // silence; when the chains produce one anyway, the block's wet signal is silent and the
    // engine starts again from a reset.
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

    // The line bounce b reads in a mode: b in Down, 31 - b in Up, whatever the bounce count.
    static int lineIndex (int bounce, int mode);

    const std::array<int, kMaximumBounces>& getLineLengths() const { return lineLengths; }
    int getTotalLineLength() const { return totalLineLength; }
    const BounceDelayLine& getLine (int channel, int line) const;

private:
    // False when anything written into the chain's lines or recirculated was not a finite number.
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
    // False when the sum is not finite somewhere.
    bool sumBounces (int channel, int bounceCount, float* wet, int numSamples) const;
    void releaseBlockBuffers();
    void releaseDelayMemories();

    float chainOutput[kNumChains][kMaximumBounces] {};
    std::array<BounceBlockBuffers, kNumChains> bounceOutputs;
    float lastOutput[kNumChains] {};
    std::array<DelayMemory, kNumChains> delayMemory;
    int totalLineLength = 0;
    std::array<int, kMaximumBounces> lineLengths {};
    BounceDelayLine lines[kNumChains][kMaximumBounces];
    TableLfo lfos[kNumChains];
    std::array<BlockBuffer, kNumChains> lfoOutputs;
    DampingFilter filters[kNumChains][kMaximumBounces];
    DampingCoefficients dampingCoefficients;
    // The chain being run: its lines' and filters' state side by side, with room for a run's delays.
    BounceLanes chainLanes;
};
} // namespace zentrove
