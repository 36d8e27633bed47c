/*
 * Renders a multi-bounce echo effect from a processor's current parameters, as a second signal
 * path to set beside the engine. prepareToPlay must succeed before any sound comes out; until then
 * blocks are silenced. processBlock cuts a buffer into pieces, and each piece reads the
 * parameters, smooths them, works out the gap and stereo position of each bounce, and hands the
 * send signal to BounceEngine. The engine runs one chain of delay lines and filters per channel,
 * feeds the last bounce back to the first, and returns the wet sum for mixing with the dry input.
 */
#include "tests/support/reference_signal_path.h"

#include "engine/processor.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace veilcast::testing::reference
{
void ParameterSmoother::prepare (float samplesPerCycle)
{
    // One-pole step for a cutoff of one cycle per samplesPerCycle samples. With 48000 the step is
    // about 0.00013 of the remaining distance per sample; a quarter of that length moves about
    // four times as fast.
    coefficient = static_cast<float> (1.0 - std::exp (-juce::MathConstants<double>::twoPi / static_cast<double> (samplesPerCycle)));
}

void ParameterSmoother::armJump()
{
    // The request waits until the next render, however late that comes, so a smoother idle for
    // many blocks still starts on its target.
    resetMarker = 0;
}

void ParameterSmoother::render (float target, float* output, int numSamples)
{
    if (resetMarker != -1)
    {
        // Jumping makes current equal to the target, so the block below is filled flat.
        current = target;
        resetMarker = -1;
    }

    // Decided once per block: a block that starts unequal is smoothed to its end.
    if (current == target)
    {
        std::fill (output, output + numSamples, target);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto next = current + (target - current) * coefficient;
        // Close to the target the step rounds away in single precision: arrive instead of
        // stopping short of it for good.
        current = next == current ? target : next;
        output[i] = current;
    }
}

void DampingFilter::prepare (float sampleRate)
{
    const auto omega = static_cast<float> (juce::MathConstants<double>::twoPi / static_cast<double> (sampleRate));
    lowpassOmega = omega;
    highpassOmega = omega;
    // Real cutoffs are at least 20, so -1 matches none and the first frame computes its
    // coefficient. Without this, a cutoff kept from before would go on using the coefficient of
    // the old sample rate.
    lowpassCutoff = -1.0f;
    highpassCutoff = -1.0f;
}

void DampingFilter::reset()
{
    // Only the signal memory goes; the coefficients still fit the sample rate.
    lowpassState = 0.0f;
    highpassState = 0.0f;
}

float DampingFilter::processFrame (float input, float amount)
{
    const auto a = juce::jlimit (-1.0f, 1.0f, amount);

    if (a > 0.0f)
    {
        // 20 Hz just above zero up to 2 kHz at full amount.
        const auto cutoff = 1980.0f * (a * a * a) + 20.0f;
        // The exponential is recomputed only when the cutoff moves. An amount of 0.5 gives 1980 *
        // 0.125 + 20 = 267.5 Hz.
        if (cutoff != highpassCutoff)
        {
            highpassCutoff = cutoff;
            highpassCoefficient = 1.0f - std::exp (-cutoff * highpassOmega);
        }

        // The state follows the low part of the signal, and subtracting it leaves the highs.
        highpassState = highpassState + (input - highpassState) * highpassCoefficient;
        return input - highpassState;
    }

    if (a < 0.0f)
    {
        // 20 Hz at full amount, approaching 20 kHz as the amount approaches zero.
        const auto rise = a + 1.0f;
        // An amount of -0.5 gives a rise of 0.5 and a cutoff of 0.25 * 19980 + 20 = 5015 Hz.
        const auto cutoff = rise * rise * 19980.0f + 20.0f;
        if (cutoff != lowpassCutoff)
        {
            lowpassCutoff = cutoff;
            lowpassCoefficient = 1.0f - std::exp (-cutoff * lowpassOmega);
        }

        lowpassState = lowpassState + (input - lowpassState) * lowpassCoefficient;
        return lowpassState;
    }

    // At exactly zero the input passes unchanged and neither state moves.
    return input;
}

void BounceDelayLine::prepare (float* slice, int sliceLength, double rate)
{
    // The slice is borrowed from the engine's memory. A null slice gives a line of length 0, for
    // which process answers silence.
    memory = slice;
    length = slice != nullptr ? sliceLength : 0;
    writePosition = 0;
    sampleRate = rate;
    // Two short of the ring, because interpolation also reads the sample before the read position:
    // at the longest delay that one has age length - 1, the oldest still stored.
    maxDelaySamples = length - 2;
    samplesWritten = 0;
}

void BounceDelayLine::clear()
{
    // The samples stay in memory, but heardAt treats whatever was written before this as silence.
    // That makes clearing cheap even for a line of many seconds.
    samplesWritten = 0;
}

float BounceDelayLine::heardAt (int index) const
{
    // How many samples before the newest one this index was written: 0 for the newest.
    const auto age = writePosition >= index ? writePosition - index : writePosition - index + length;
    // In a ring of 10 with the newest sample at 2, index 8 has age 2 - 8 + 10 = 4 and is heard
    // only once at least 5 samples have been written.
    return age < samplesWritten ? memory[index] : 0.0f;
}

float BounceDelayLine::process (float input, float delaySeconds)
{
    if (memory == nullptr)
        return 0.0f;

    // Written before the read, so a delay of one sample returns the previous input.
    memory[writePosition] = input;
    // Stops at length, when the whole ring is valid, so the count cannot overflow.
    if (samplesWritten < length)
        ++samplesWritten;

    // In double precision, since a float near 1.5 million samples resolves only eighths of a
    // sample.
    auto d = static_cast<double> (delaySeconds) * sampleRate;
    // Tested this way round so that a delay that is not a number also reads one sample back.
    if (d >= 1.0)
        d = std::min (d, static_cast<double> (maxDelaySamples));
    else
        d = 1.0;

    // The read position lies behind the newest sample. With a ring of 10, the newest at 2 and a
    // delay of 3.25, it is -1.25, wrapped to 8.75: three quarters of the way from index 8 to index
    // 9.
    auto r = writePosition - d;
    if (r < 0.0)
        r += length;

    auto j = static_cast<int> (r);
    const auto t = static_cast<float> (r - j);
    // A read position a hair below 0 can round up to length itself when length is added.
    if (j >= length)
        j -= length;

    // The four points are one older than the read index, the index itself and two newer. At a
    // delay of exactly 1 the newest of them wraps round to the oldest sample, but the fraction is
    // then 0 and the result is the second point alone.
    const auto i0 = j - 1 < 0 ? j - 1 + length : j - 1;
    const auto i2 = j + 1 >= length ? j + 1 - length : j + 1;
    const auto i3 = j + 2 >= length ? j + 2 - length : j + 2;
    const auto p0 = heardAt (i0);
    const auto p1 = heardAt (j);
    const auto p2 = heardAt (i2);
    const auto p3 = heardAt (i3);

    // Advanced only after the reads, because heardAt measures age from this position.
    writePosition = writePosition + 1 >= length ? writePosition + 1 - length : writePosition + 1;

    // A cubic through the two middle points: a fraction of 0 gives the second point and a fraction
    // approaching 1 tends to the third, so a gliding delay makes no steps.
    const auto c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
    const auto c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const auto c1 = 0.5f * (p2 - p0);
    return ((c3 * t + c2) * t + c1) * t + p1;
}

TableLfo::TableLfo()
{
    // One cycle is 2048 table steps. render also reads the entry after its index, so the table
    // must reach one past the highest index used.
    const auto increment = juce::MathConstants<float>::twoPi / 2048.0f;
    for (size_t i = 0; i < sineTable.size(); ++i)
        sineTable[i] = std::sin (static_cast<float> (i) * increment);
}

void TableLfo::prepare (float sampleRate)
{
    // The phase is counted in cycles, so frequency times this is the advance per sample: 5.5 Hz at
    // 44100 moves about 0.000125.
    inverseSampleRate = 1.0f / sampleRate;
}

void TableLfo::armPhaseReset()
{
    resetMarker = 0;
}

void TableLfo::render (const float* frequency, const float* offset, float* output, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // An armed marker of 0 matches the first sample of the next block; -1 matches none.
        if (resetMarker == i)
        {
            phase = 0.0f;
            resetMarker = -1;
        }

        auto p = phase;
        if (offset != nullptr)
        {
            // The offset is added to a copy, so it shifts what is read without building up in the
            // running phase. One subtraction is enough while the offset stays below a full cycle.
            p = p + offset[i];
            if (p >= 1.0f)
                p = p - 1.0f;
        }

        const auto x = static_cast<float> (static_cast<double> (p) * juce::MathConstants<double>::twoPi) * indexScale;
        const auto j = static_cast<int> (x);
        const auto index = static_cast<size_t> (j);
        // Linear interpolation between neighbouring entries.
        output[i] = sineTable[index] + (sineTable[index + 1] - sineTable[index]) * (x - static_cast<float> (j));

        // Advanced after the output, so a reset block begins at phase 0. The single wrap expects
        // less than one cycle per sample.
        phase = frequency[i] * inverseSampleRate + phase;
        if (phase >= 1.0f)
            phase = phase - 1.0f;
        else if (phase < 0.0f)
            phase = phase + 1.0f;
    }
}

namespace
{
    constexpr int kShortestLine = 4; // the four points of the interpolation

    // Line k holds 32 * 0.9^k seconds. False when a line would be too short for the
    // interpolation or the lines would not fit in an int of samples.
    bool computeLineLengths (float sampleRate, std::array<int, kMaximumBounces>& lengths, int& total)
    {
        auto seconds = 32.0f;
        // Wider than int, because individual lengths may come close to the int limit and their sum
        // may pass it.
        long long sum = 0;

        for (auto& length : lengths)
        {
            const auto samples = sampleRate * seconds;
            // Checked before the cast, which is undefined for values outside int. Written as a
            // negation so that a rate that is not a number is refused as well.
            if (! (samples >= static_cast<float> (kShortestLine) && samples < 2147483648.0f))
                return false;

            // At 48000 the first line gets 1536000 samples and the second about nine tenths of
            // that.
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
    // The old buffers go first, so old and new sets are never held together.
    releaseBlockBuffers();
    const auto size = static_cast<std::size_t> (maximumBlockSize);

    const auto allocateAll = [this, size]
    {
        for (int c = 0; c < kNumChains; ++c)
        {
            // Assigned and tested in one step; the first failure ends the whole attempt.
            if ((lfoOutputs[static_cast<size_t> (c)] = zentrove::allocateBlockBuffer (size)) == nullptr)
                return false;

            for (auto& buffer : bounceOutputs[static_cast<size_t> (c)])
                if ((buffer = zentrove::allocateBlockBuffer (size)) == nullptr)
                    return false;
        }
        return true;
    };

    if (allocateAll())
        return true;

    // All or nothing: a partial set is given back before failure is reported.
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
        // The lines borrow from the memory released below, so they are detached first and keep no
        // dangling pointers.
        for (auto& line : lines[c])
            line.prepare (nullptr, 0, line.sampleRate);

        delayMemory[static_cast<size_t> (c)].reset();
    }

    // Zero lengths let prepare run its usual loop after a failure.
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

    // A failure here may leave some lengths filled in; the release below zeroes them.
    auto haveMemory = computeLineLengths (sampleRate, lineLengths, totalLineLength);
    // One block per channel, shared out among its lines. After the first failure no more memory is
    // asked for.
    for (auto& memory : delayMemory)
        if (haveMemory && (memory = zentrove::allocateDelayMemory (static_cast<std::size_t> (totalLineLength))) == nullptr)
            haveMemory = false;

    if (! haveMemory)
        releaseDelayMemories();

    for (int c = 0; c < kNumChains; ++c)
    {
        // Null when memory is missing; the lines are still prepared and then answer silence.
        auto* slice = delayMemory[static_cast<size_t> (c)].get();

        for (int k = 0; k < kMaximumBounces; ++k)
        {
            const auto length = lineLengths[static_cast<size_t> (k)];
            lines[c][k].prepare (slice, length, static_cast<double> (sampleRate));
            // The next line starts where this one ends. A null slice must not be advanced.
            if (slice != nullptr)
                slice += length;

            filters[c][k].prepare (sampleRate);
        }

        lfos[c].prepare (sampleRate);
    }

    // Comes last, so the freshly prepared lines and filters start from silence with the
    // oscillators armed at phase 0.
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
            // Hides the old samples without writing to the memory.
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
        // Lines are found through the mode's mapping, filters directly by bounce.
        lines[c][lineIndex (bounce, mode)].clear();
        filters[c][bounce].reset();
    }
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
    // The second channel runs only with both a send and somewhere to put the result.
    const auto inStereo = sendRight != nullptr && wetRight != nullptr;
    const auto fadeEveryBounce = fade == 0;

    // The oscillators are rendered first, since the chains read a modulation value for each
    // sample.
    lfos[0].render (frequency, nullptr, lfoOutputs[0].get(), numSamples);
    if (inStereo)
        lfos[1].render (frequency, stereo, lfoOutputs[1].get(), numSamples);

    auto finite = runChain (0, sendLeft, n, mode, intervals, feedback, damping, fadeEveryBounce, depth, numSamples);
    if (inStereo)
    {
        // The chain call stands before the && so that it runs even when the first channel has
        // failed.
        finite = runChain (1, sendRight, n, mode, intervals, feedback, damping, fadeEveryBounce, depth, numSamples) && finite;

        // Needs both chains finished. It changes only the block outputs, so the panning does not
        // enter the feedback.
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
        // Clears both channels, even if just one of them overflowed.
        reset();
        std::fill (wetLeft, wetLeft + numSamples, 0.0f);
        if (inStereo)
            std::fill (wetRight, wetRight + numSamples, 0.0f);
    }
}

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
    // Kept between blocks, like the last output.
    auto* const outputs = chainOutput[channel];
    auto& chainFilters = filters[channel];
    auto& chainLines = lines[channel];
    const auto* modulation = lfoOutputs[static_cast<size_t> (channel)].get();
    auto& blockOutputs = bounceOutputs[static_cast<size_t> (channel)];
    // Whether everything written into the lines was a finite number.
    auto finite = true;

    for (int i = 0; i < numSamples; ++i)
    {
        // Neighbouring bounces are modulated in opposite directions by the same swing.
        const auto swing = depth[i] * modulation[i];

        // In ascending order, so each bounce takes its predecessor's output of the same sample and
        // the gaps add up with no extra delay.
        for (int b = 0; b < bounceCount; ++b)
        {
            float x;
            if (b == 0)
            {
                // The first bounce takes the recirculated sample and never passes a filter. An
                // input sample that is not a finite number enters as silence.
                const auto input = std::isfinite (send[i]) ? send[i] : 0.0f;
                // The fed-back value was stored at the end of the previous sample, so a round
                // lasts one sample longer than the sum of its gaps.
                x = feedback[i] * lastOutput[channel] + input;
            }
            else
            {
                auto v = outputs[b - 1];
                // Together with the feedback into the first bounce, the gain is applied once per
                // bounce in a round.
                if (fadeEveryBounce)
                    v = v * feedback[i];
                x = chainFilters[b].processFrame (v, damping[i]);
            }
            // Once false it stays false for the block.
            finite = finite && std::isfinite (x);

            const auto interval = intervals[static_cast<size_t> (b)][i];
            // A swing larger than the interval gives a negative delay, which the line raises to
            // one sample.
            const auto delaySeconds = (b % 2 == 0) ? interval + swing : interval - swing;

            const auto y = chainLines[lineIndex (b, mode)].process (x, delaySeconds);
            outputs[b] = y;
            blockOutputs[static_cast<size_t> (b)][i] = y;
        }

        const auto last = outputs[bounceCount - 1];
        // When every bounce fades, the last output returns unfiltered. Otherwise it passes filter
        // 0, which the first bounce leaves unused.
        lastOutput[channel] = fadeEveryBounce ? last : chainFilters[0].processFrame (last, damping[i]);
    }

    // The last output is tested too, because it would enter the chain only in the next block.
    return finite && std::isfinite (lastOutput[channel]);
}

void BounceEngine::placeInStereo (int bounce, const float* position, int numSamples)
{
    auto* left = bounceOutputs[0][static_cast<size_t> (bounce)].get();
    auto* right = bounceOutputs[1][static_cast<size_t> (bounce)].get();

    // What one side gives up the other receives, so L + R is kept.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto p = position[i];
        // Position 0 gives both gains 1 and changes nothing. At 0.5 the left keeps half and the
        // right gains the other half; at -1 the left gets everything.
        const auto f = juce::jlimit (0.0f, 1.0f, 1.0f + p);
        const auto g = juce::jlimit (0.0f, 1.0f, 1.0f - p);
        // Both samples are read before either is overwritten.
        const auto l = left[i];
        const auto r = right[i];
        left[i] = g * l + (1.0f - f) * r;
        right[i] = f * r + (1.0f - g) * l;
    }
}

bool BounceEngine::sumBounces (int channel, int bounceCount, float* wet, int numSamples) const
{
    // The buffer still holds the previous block, so it is zeroed before adding.
    std::fill (wet, wet + numSamples, 0.0f);

    for (int b = 0; b < bounceCount; ++b)
    {
        const auto* bounce = bounceOutputs[static_cast<size_t> (channel)][static_cast<size_t> (b)].get();
        for (int i = 0; i < numSamples; ++i)
            wet[i] = wet[i] + bounce[i];
    }

    // A sum holding a value that is not a finite number is not one either.
    auto finite = true;
    // Done after panning and summing, so an overflow from either step is caught.
    for (int i = 0; i < numSamples; ++i)
        finite = finite && std::isfinite (wet[i]);
    return finite;
}
} // namespace veilcast::testing::reference

namespace veilcast::testing
{
namespace
{
    using Raw = zentrove::RawParameterValues;
} // namespace

// Holds a reference to the processor, which must outlive this object.
ReferenceSignalPath::ReferenceSignalPath (ZentroveTemplateAudioProcessor& processorToFollow)
    : processor (processorToFollow),
      rawValues (Raw::lookUp (processorToFollow.getValueTreeState()))
{
}

void ReferenceSignalPath::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    releaseBlockBuffers();
    // Zero marks the path as unprepared, and only full success below replaces it.
    preparedBlockSize = 0;

    const auto haveBuffers = maximumBlockSize > 0 && allocateBlockBuffers (maximumBlockSize);

    const auto fs = static_cast<float> (sampleRate);
    for (auto& smoother : intervalSmoothers)
        smoother.prepare (fs);
    // A quarter of the cycle length: parameters settle four times as fast as bounce intervals.
    for (auto& smoother : parameterSmoothers)
        smoother.prepare (fs * 0.25f);

    const auto haveMemory = bounceEngine.prepare (fs);

    if (haveBuffers && haveMemory)
    {
        preparedBlockSize = maximumBlockSize;
    }
    else
    {
        // Either failure gives everything back, including what did succeed.
        releaseBlockBuffers();
        bounceEngine.release();
    }
}

void ReferenceSignalPath::reset()
{
    // Without the jumps, the first block would glide from the values in use before.
    for (auto& smoother : intervalSmoothers)
        smoother.armJump();
    for (auto& smoother : parameterSmoothers)
        smoother.armJump();

    bounceEngine.reset();
}

bool ReferenceSignalPath::allocateBlockBuffers (int maximumBlockSize)
{
    const auto size = static_cast<std::size_t> (maximumBlockSize);
    const auto allocate = [size] (auto& buffers)
    {
        for (auto& buffer : buffers)
            if ((buffer = zentrove::allocateBlockBuffer (size)) == nullptr)
                return false;
        return true;
    };

    // Stops at the first failure and leaves the earlier groups allocated; prepareToPlay releases
    // them.
    return allocate (blockBuffers)
        && allocate (intervalBuffers)
        && allocate (panBuffers)
        && allocate (parameterBuffers)
        && bounceEngine.allocateBlockBuffers (maximumBlockSize);
}

void ReferenceSignalPath::releaseBlockBuffers()
{
    const auto release = [] (auto& buffers)
    {
        for (auto& buffer : buffers)
            buffer.reset();
    };

    release (blockBuffers);
    release (intervalBuffers);
    release (panBuffers);
    release (parameterBuffers);
}

void ReferenceSignalPath::processBlock (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    // Also protects the loop below, which would never advance with pieces of length 0.
    if (preparedBlockSize == 0)
    {
        buffer.clear();
        return;
    }

    auto start = 0;
    do
    {
        // With 512 prepared, a buffer of 1000 becomes pieces of 512 and 488. An empty buffer still
        // makes one pass of length 0.
        const auto pieceLength = std::min (numSamples - start, preparedBlockSize);
        processPiece (buffer, start, pieceLength);
        start += pieceLength;
    } while (start < numSamples);
}

void ReferenceSignalPath::processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    using reference::kMaximumBounces;

    const auto numIns = processor.getTotalNumInputChannels();
    const auto numOuts = processor.getTotalNumOutputChannels();
    const auto stereoOut = numOuts > 1;
    // Outputs without a matching input may hold leftovers from the host.
    for (auto channel = numIns; channel < numOuts; ++channel)
        buffer.clear (channel, startSample, numSamples);

    const auto buffers = [this] (BlockSlot slot) { return blockBuffers[static_cast<size_t> (slot)].get(); };
    const auto smoothed = [this] (SmoothedParameter entry) { return parameterBuffers[static_cast<size_t> (entry)].get(); };

    const auto* inputLeft = buffer.getReadPointer (0) + startSample;
    // The dry signal is set aside because the output is written over the same buffer.
    std::copy (inputLeft, inputLeft + numSamples, buffers (dryLeft));
    if (numIns > 1)
    {
        const auto* inputRight = buffer.getReadPointer (1) + startSample;
        std::copy (inputRight, inputRight + numSamples, buffers (dryRight));
    }
    else if (stereoOut)
    {
        // A mono input feeds both sides.
        std::copy (buffers (dryLeft), buffers (dryLeft) + numSamples, buffers (dryRight));
    }

    const auto truncated = [this] (Raw::Parameter parameter) { return static_cast<int> (rawValues.read (parameter)); };
    const auto scaled = [this] (Raw::Parameter parameter, float factor) { return rawValues.read (parameter) * factor; };

    const auto numerator = truncated (Raw::timeNumerator);
    const auto denominator = truncated (Raw::timeDenominator);
    const auto requestedBounces = truncated (Raw::bounces);
    const auto mode = truncated (Raw::mode);
    const auto fade = truncated (Raw::fade);
    const auto feedback = scaled (Raw::feedback, 0.01f);
    const auto damping = scaled (Raw::damping, 0.01f);
    const auto spreadAmount = scaled (Raw::spread, 0.01f);
    const auto frequency = rawValues.read (Raw::frequency);
    // Turns percent into seconds of swing: 25 gives 0.0005 s and 100 gives 0.002 s.
    const auto depth = scaled (Raw::depth, 2.0000001e-05f);
    // Turns percent into a share of a cycle, so 100 puts the right oscillator half a cycle ahead.
    const auto stereo = scaled (Raw::stereo, 0.005f);
    const auto input = scaled (Raw::input, 0.01f);
    const auto send = scaled (Raw::send, 0.01f);
    const auto wet = scaled (Raw::returnLevel, 0.01f);

    const auto bpm = hostTempo();
    // 240 / bpm is the length of four beats in seconds. At 120 bpm, 3/4 gives 0.75 * 2 = 1.5 s for
    // a round.
    const auto timeSeconds = (static_cast<float> (numerator) / static_cast<float> (denominator)) * (240.0f / bpm);
    const auto n = juce::jlimit (1, kMaximumBounces, requestedBounces);

    // When every bounce fades, the n-th root spreads the feedback over the round: 0.5 with two
    // bounces is about 0.707 each, and 0.707 * 0.707 is 0.5 again.
    const auto gain = fade == 0 ? std::pow (feedback, 1.0f / static_cast<float> (n)) : feedback;

    // Compares with the previous count, so the count is updated only afterwards.
    clearBouncesComingIntoUse (n, mode);
    activeBounceCount = n;

    // The position in this list picks the smoother and its buffer, so the order must match the
    // SmoothedParameter entries.
    const float targets[numSmoothedParameters] = { gain, damping, spreadAmount, frequency, depth, stereo, input, send, wet };
    for (size_t j = 0; j < parameterSmoothers.size(); ++j)
        parameterSmoothers[j].render (targets[j], parameterBuffers[j].get(), numSamples);

    const auto* sendGain = smoothed (sendLevel);
    for (int i = 0; i < numSamples; ++i)
        buffers (sendLeft)[i] = sendGain[i] * buffers (dryLeft)[i];
    if (stereoOut)
        for (int i = 0; i < numSamples; ++i)
            buffers (sendRight)[i] = sendGain[i] * buffers (dryRight)[i];

    renderIntervals (n, mode, timeSeconds, numSamples);
    // Reads the smoothed spread, so it must follow the rendering of the parameters.
    renderPositions (n, numSamples);

    bounceEngine.process (buffers (sendLeft),
                          stereoOut ? buffers (sendRight) : nullptr,
                          n,
                          mode,
                          intervalBuffers,
                          panBuffers,
                          smoothed (feedbackGain),
                          smoothed (dampingAmount),
                          fade,
                          smoothed (modulationFrequency),
                          smoothed (modulationDepth),
                          smoothed (stereoOffset),
                          buffers (wetLeft),
                          stereoOut ? buffers (wetRight) : nullptr,
                          numSamples);

    const auto* returnGain = smoothed (returnLevel);
    const auto* inputGain = smoothed (inputLevel);
    // Sums the returned echoes and the untouched dry signal, each with its own smoothed gain.
    for (int i = 0; i < numSamples; ++i)
        buffers (outLeft)[i] = returnGain[i] * buffers (wetLeft)[i] + inputGain[i] * buffers (dryLeft)[i];
    if (stereoOut)
        for (int i = 0; i < numSamples; ++i)
            buffers (outRight)[i] = returnGain[i] * buffers (wetRight)[i] + inputGain[i] * buffers (dryRight)[i];

    std::copy (buffers (outLeft), buffers (outLeft) + numSamples, buffer.getWritePointer (0) + startSample);
    if (stereoOut)
        std::copy (buffers (outRight), buffers (outRight) + numSamples, buffer.getWritePointer (1) + startSample);
}

float ReferenceSignalPath::hostTempo() const
{
    auto bpm = 120.0f;
    // The play head, its position and the tempo may each be absent; 120 then stands.
    if (auto* host = processor.getPlayHead())
        if (const auto position = host->getPosition())
            if (const auto hostBpm = position->getBpm())
                bpm = static_cast<float> (*hostBpm);

    if (! std::isfinite (bpm))
        bpm = 120.0f;

    // The floor keeps the division in processPiece away from zero and negative tempos.
    return bpm < 1.0f ? 1.0f : bpm;
}

void ReferenceSignalPath::clearBouncesComingIntoUse (int bounceCount, int mode)
{
    // With fewer bounces nothing is cleared: the dropped lines keep old sound until they are
    // needed again.
    if (activeBounceCount >= bounceCount)
        return;

    // Going from 3 to 5 clears bounces 2, 3 and 4, starting with the one that was last until now.
    // From 0 it starts at the first.
    for (auto b = std::max (activeBounceCount - 1, 0); b < bounceCount; ++b)
        bounceEngine.clearBounce (b, mode);
}

void ReferenceSignalPath::renderIntervals (int bounceCount, int mode, float timeSeconds, int numSamples)
{
    const auto down = mode != 0;
    const auto share = [down, bounceCount] (int b)
    {
        // The gap is proportional to the reciprocal of this number. Three bounces count 1, 2, 3
        // when shrinking and 4, 3, 2 when growing.
        return static_cast<float> (down ? b + 1 : bounceCount + 1 - b);
    };

    auto sum = 0.0f;
    for (int i = 0; i < bounceCount; ++i)
        sum += 1.0f / share (i);

    // Scales the gaps to fill the round. Three shrinking bounces sum to about 1.833, so a round of
    // 1.1 s gives a unit of 0.6 and gaps of 0.6, 0.3 and 0.2 s.
    const auto unit = (1.0f / sum) * timeSeconds;
    for (int b = 0; b < bounceCount; ++b)
    {
        const auto index = static_cast<size_t> (b);
        // Only the bounces in use are rendered; the other smoothers keep their last value or a
        // pending jump.
        intervalSmoothers[index].render (unit / share (b), intervalBuffers[index].get(), numSamples);
    }
}

void ReferenceSignalPath::renderPositions (int bounceCount, int numSamples)
{
    // A single bounce sits in the centre, and returning here avoids dividing by zero below.
    if (bounceCount == 1)
    {
        std::fill (panBuffers[0].get(), panBuffers[0].get() + numSamples, 0.0f);
        return;
    }

    const auto* spreadValues = parameterBuffers[static_cast<size_t> (spread)].get();
    const auto inverseGaps = 1.0f / static_cast<float> (bounceCount - 1);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto s = spreadValues[i];
        const auto step = -(2.0f * s) * inverseGaps;
        // Spaced evenly from +spread to -spread: three bounces at 0.6 land on 0.6, 0 and -0.6. A
        // negative spread swaps the sides.
        for (int b = 0; b < bounceCount; ++b)
            panBuffers[static_cast<size_t> (b)][i] = static_cast<float> (b) * step + s;
    }
}
} // namespace veilcast::testing
