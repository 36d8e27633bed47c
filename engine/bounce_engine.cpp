#include "engine/bounce_engine.h"

#include <juce_core/juce_core.h>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentrove
{
namespace
{
    constexpr int kShortestLine = 4; // the four points of the interpolation

    // Line k holds 32 * 0.9^k seconds. False when a line would be too short for the
    // interpolation or the lines would not fit in an int of samples.
    bool computeLineLengths (float sampleRate, std::array<int, kMaximumBounces>& lengths, int& total)
    {
        auto seconds = 32.0f;
        long long sum = 0;

        for (auto& length : lengths)
        {
            const auto samples = sampleRate * seconds;
            if (! (samples >= static_cast<float> (kShortestLine) && samples < 2147483648.0f))
                return false;

            length = static_cast<int> (samples);
            sum += length;
            seconds = seconds * 0.9f;
        }

        if (sum > std::numeric_limits<int>::max())
            return false;

        total = static_cast<int> (sum);
        return true;
    }
} // namespace

bool BounceEngine::allocateBlockBuffers (int maximumBlockSize)
{
    releaseBlockBuffers();
    const auto size = static_cast<std::size_t> (maximumBlockSize);

    const auto allocateAll = [this, size]
    {
        for (int c = 0; c < kNumChains; ++c)
        {
            if ((lfoOutputs[static_cast<size_t> (c)] = allocateBlockBuffer (size)) == nullptr)
                return false;

            for (auto& buffer : bounceOutputs[static_cast<size_t> (c)])
                if ((buffer = allocateBlockBuffer (size)) == nullptr)
                    return false;
        }
        return true;
    };

    if (allocateAll())
        return true;

    releaseBlockBuffers();
    return false;
}

void BounceEngine::releaseBlockBuffers()
{
    for (int c = 0; c < kNumChains; ++c)
    {
        for (auto& buffer : bounceOutputs[static_cast<size_t> (c)])
            buffer.reset();

        lfoOutputs[static_cast<size_t> (c)].reset();
    }
}

void BounceEngine::releaseDelayMemories()
{
    for (int c = 0; c < kNumChains; ++c)
    {
        for (auto& line : lines[c])
            line.prepare (nullptr, 0, line.sampleRate);

        delayMemory[static_cast<size_t> (c)].reset();
    }

    lineLengths.fill (0);
    totalLineLength = 0;
}

void BounceEngine::release()
{
    releaseBlockBuffers();
    releaseDelayMemories();
}

bool BounceEngine::prepare (float sampleRate)
{
    releaseDelayMemories();

    auto haveMemory = computeLineLengths (sampleRate, lineLengths, totalLineLength);
    for (auto& memory : delayMemory)
        if (haveMemory && (memory = allocateDelayMemory (static_cast<std::size_t> (totalLineLength))) == nullptr)
            haveMemory = false;

    if (! haveMemory)
        releaseDelayMemories();

    for (int c = 0; c < kNumChains; ++c)
    {
        auto* slice = delayMemory[static_cast<size_t> (c)].get();

        for (int k = 0; k < kMaximumBounces; ++k)
        {
            const auto length = lineLengths[static_cast<size_t> (k)];
            lines[c][k].prepare (slice, length, static_cast<double> (sampleRate));
            if (slice != nullptr)
                slice += length;
        }

        lfos[c].prepare (sampleRate);
    }

    dampingCoefficients.prepare (sampleRate);
    reset();
    return haveMemory;
}

void BounceEngine::reset()
{
    for (int c = 0; c < kNumChains; ++c)
    {
        lastOutput[c] = 0.0f;

        for (int k = 0; k < kMaximumBounces; ++k)
        {
            lines[c][k].writePosition = 0;
            lines[c][k].clear();
            chainOutput[c][k] = 0.0f;
            filters[c][k].reset();
        }

        lfos[c].armPhaseReset();
    }
}

int BounceEngine::lineIndex (int bounce, int mode)
{
    return mode == 0 ? kMaximumBounces - 1 - bounce : bounce;
}

void BounceEngine::clearBounce (int bounce, int mode)
{
    for (int c = 0; c < kNumChains; ++c)
    {
        lines[c][lineIndex (bounce, mode)].clear();
        filters[c][bounce].reset();
    }
}

const BounceDelayLine& BounceEngine::getLine (int channel, int line) const
{
    return lines[channel][line];
}

void BounceEngine::process (const float* sendLeft,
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
                            int numSamples)
{
    const auto n = juce::jlimit (1, kMaximumBounces, bounceCount);
    const auto inStereo = sendRight != nullptr && wetRight != nullptr;

    // Lines without memory are silent.
    if (delayMemory[0] == nullptr)
    {
        std::fill (wetLeft, wetLeft + numSamples, 0.0f);
        if (inStereo)
            std::fill (wetRight, wetRight + numSamples, 0.0f);
        return;
    }
    const auto fadeEveryBounce = fade == 0;

    lfos[0].render (frequency, nullptr, lfoOutputs[0].get(), numSamples);
    if (inStereo)
        lfos[1].render (frequency, stereo, lfoOutputs[1].get(), numSamples);

    auto finite = runChain (0, sendLeft, n, mode, intervals, feedback, damping, fadeEveryBounce, depth, numSamples);
    if (inStereo)
    {
        finite = runChain (1, sendRight, n, mode, intervals, feedback, damping, fadeEveryBounce, depth, numSamples) && finite;

        for (int b = 0; b < n; ++b)
            placeInStereo (b, positions[static_cast<size_t> (b)].get(), numSamples);
    }

    finite = sumBounces (0, n, wetLeft, numSamples) && finite;
    if (inStereo)
        finite = sumBounces (1, n, wetRight, numSamples) && finite;

    // A value that overflowed in the chains would circulate in them for good: the block's
    // echoes are dropped and the chains start again from silence.
    if (! finite)
    {
        reset();
        std::fill (wetLeft, wetLeft + numSamples, 0.0f);
        if (inStereo)
            std::fill (wetRight, wetRight + numSamples, 0.0f);
    }
}

namespace
{
    // The first bounce takes the recirculated sample and never passes a filter. An input sample
    // that is not a finite number enters as silence.
    float firstBounceInput (float feedback, float recirculated, float send)
    {
        return feedback * recirculated + (std::isfinite (send) ? send : 0.0f);
    }
} // namespace

bool BounceEngine::runChain (int channel,
                             const float* send,
                             int bounceCount,
                             int mode,
                             const BounceBlockBuffers& intervals,
                             const float* feedback,
                             const float* damping,
                             bool fadeEveryBounce,
                             const float* depth,
                             int numSamples)
{
    const auto* modulation = lfoOutputs[static_cast<size_t> (channel)].get();
    auto& blockOutputs = bounceOutputs[static_cast<size_t> (channel)];

    BounceDelayLine* chainLines[kMaximumBounces] {};
    const float* chainIntervals[kMaximumBounces] {};
    for (int b = 0; b < bounceCount; ++b)
    {
        chainLines[b] = &lines[channel][lineIndex (b, mode)];
        chainIntervals[b] = intervals[static_cast<size_t> (b)].get();
    }

    auto& lanes = chainLanes;
    lanes.load (chainLines, filters[channel], bounceCount);
    auto notFinite = 0;

    // The recirculation into the first bounce at sample i: filter 0 serves only it, in Fade "Round".
    const auto recirculate = [&] (DampingResponse response)
    {
        const auto last = lanes.output[bounceCount - 1];
        lastOutput[channel] = fadeEveryBounce ? last : lanes.filter[0].processFrame (last, response);
    };

    for (int i = 0; i < numSamples;)
    {
        const auto run = lanes.planRun (chainIntervals, depth, modulation, i, std::min (numSamples - i, BounceLanes::kMaximumRun));
        if (run > 0)
        {
            // No read of the run sees one of its writes: every bounce reads the whole run first,
            // then the inputs go through the filters and into the lines; the first bounce's,
            // recirculated, last.
            for (int b = 0; b < bounceCount; ++b)
                lanes.readRun (b, run, blockOutputs[static_cast<size_t> (b)].get() + i);

            DampingResponse responses[BounceLanes::kMaximumRun];
            const float* from[kMaximumBounces];
            for (int j = 0; j < run; ++j)
                responses[j] = dampingCoefficients.responseTo (damping[i + j]);
            for (int b = 0; b < kMaximumBounces; ++b)
                from[b] = blockOutputs[static_cast<size_t> (b)].get() + i;

            notFinite += lanes.filterAndWriteRun (from, feedback + i, fadeEveryBounce, responses, run);

            for (int j = 0; j < run; ++j)
            {
                const auto firstInput = firstBounceInput (feedback[i + j], lastOutput[channel], send[i + j]);
                notFinite += firstInput * 0.0f != 0.0f;
                lanes.writeAt (0, j, firstInput);
                lanes.output[bounceCount - 1] = from[bounceCount - 1][j];
                recirculate (responses[j]);
            }

            lanes.advanceRun (run);
            i += run;
            continue;
        }

        const auto response = dampingCoefficients.responseTo (damping[i]);
        const auto swing = depth[i] * modulation[i];
        const auto firstInput = firstBounceInput (feedback[i], lastOutput[channel], send[i]);
        const auto touchesWrites = lanes.findReads (chainIntervals, i, swing);

        if (! touchesWrites)
        {
            // No read sees this sample's writes: every bounce reads, then takes its input from the
            // bounce before and writes it.
            lanes.readAndFilter (firstInput, feedback[i], fadeEveryBounce, response);
            lanes.writeAndAdvanceAll();
        }
        else
        {
            // Bounce by bounce: each writes its input before it reads.
            for (int b = 0; b < bounceCount; ++b)
            {
                lanes.input[b] = b == 0 ? firstInput
                                        : lanes.filter[b].processFrame (fadeEveryBounce ? lanes.output[b - 1] * feedback[i] : lanes.output[b - 1], response);
                lanes.writeThenRead (b);
            }
        }
        notFinite += lanes.inputsNotFinite();

        for (int b = 0; b < bounceCount; ++b)
            blockOutputs[static_cast<size_t> (b)][i] = lanes.output[b];

        recirculate (response);
        ++i;
    }

    for (int b = 0; b < bounceCount && numSamples > 0; ++b)
        lanes.output[b] = blockOutputs[static_cast<size_t> (b)][numSamples - 1];
    lanes.store();
    for (int b = 0; b < bounceCount; ++b)
        chainOutput[channel][b] = lanes.output[b];

    return notFinite == 0 && std::isfinite (lastOutput[channel]);
}

namespace
{
    // juce::jlimit (0, 1, x) in four lanes, lane for lane the same: what is not below 0 or above 1
    // (a value that is not a number too) stays.
    __m128 withinZeroAndOne (__m128 x)
    {
        const auto zero = _mm_setzero_ps();
        const auto one = _mm_set1_ps (1.0f);
        const auto below = _mm_cmplt_ps (x, zero);
        const auto above = _mm_cmplt_ps (one, x);
        const auto kept = _mm_andnot_ps (_mm_or_ps (below, above), x);
        return _mm_or_ps (kept, _mm_and_ps (above, one));
    }
} // namespace

void BounceEngine::placeInStereo (int bounce, const float* position, int numSamples)
{
    auto* left = bounceOutputs[0][static_cast<size_t> (bounce)].get();
    auto* right = bounceOutputs[1][static_cast<size_t> (bounce)].get();

    // What one side gives up the other receives, so L + R is kept. Four samples at a time go
    // in lanes (a lane per sample), the same steps as the rest.
    auto i = 0;
    const auto one = _mm_set1_ps (1.0f);
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto p = _mm_loadu_ps (position + i);
        const auto f = withinZeroAndOne (_mm_add_ps (one, p));
        const auto g = withinZeroAndOne (_mm_sub_ps (one, p));
        const auto l = _mm_loadu_ps (left + i);
        const auto r = _mm_loadu_ps (right + i);
        _mm_storeu_ps (left + i, _mm_add_ps (_mm_mul_ps (g, l), _mm_mul_ps (_mm_sub_ps (one, f), r)));
        _mm_storeu_ps (right + i, _mm_add_ps (_mm_mul_ps (f, r), _mm_mul_ps (_mm_sub_ps (one, g), l)));
    }

    for (; i < numSamples; ++i)
    {
        const auto p = position[i];
        const auto f = juce::jlimit (0.0f, 1.0f, 1.0f + p);
        const auto g = juce::jlimit (0.0f, 1.0f, 1.0f - p);
        const auto l = left[i];
        const auto r = right[i];
        left[i] = g * l + (1.0f - f) * r;
        right[i] = f * r + (1.0f - g) * l;
    }
}

bool BounceEngine::sumBounces (int channel, int bounceCount, float* wet, int numSamples) const
{
    std::fill (wet, wet + numSamples, 0.0f);

    for (int b = 0; b < bounceCount; ++b)
    {
        const auto* bounce = bounceOutputs[static_cast<size_t> (channel)][static_cast<size_t> (b)].get();
        for (int i = 0; i < numSamples; ++i)
            wet[i] = wet[i] + bounce[i];
    }

    // A sum holding a value that is not a finite number is not one either.
    auto finite = true;
    for (int i = 0; i < numSamples; ++i)
        finite = finite && std::isfinite (wet[i]);
    return finite;
}
} // namespace zentrove
