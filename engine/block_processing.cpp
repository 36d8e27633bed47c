/*
 * Turns each host block into echoes mixed with the dry signal. processBlock cuts the block into
 * pieces that fit the prepared buffers, and processPiece takes each one through the whole chain:
 * copy the input, read parameters and tempo, smooth them into per-sample buffers, render every
 * active bounce's gap and pan, run the bounce engine, mix. The smoothers, the engine and
 * activeBounceCount carry over from piece to piece, so the pieces must run in order.
 */
#include "engine/processor.h"

#include <algorithm>
#include <cmath>

namespace
{
using Raw = zentrove::RawParameterValues;
} // namespace

void ZentroveTemplateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    if (preparedBlockSize == 0)
    {
        // Unprepared, or preparation could not get its memory.
        publishHostTempo();
        buffer.clear();
        return;
    }

    // A host block longer than announced goes through in pieces the buffers can hold; a block
    // of no samples still runs once, so that parameters and tempo are taken.
    auto start = 0;
    // With 512 samples prepared, a block of 1000 runs as 512 and then 488. Parameters and tempo
    // are read again for each piece.
    do
    {
        const auto pieceLength = std::min (numSamples - start, preparedBlockSize);
        processPiece (buffer, start, pieceLength);
        start += pieceLength;
    } while (start < numSamples);
}

void ZentroveTemplateAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    using zentrove::kMaximumBounces;

    const auto numIns = getTotalNumInputChannels();
    const auto numOuts = getTotalNumOutputChannels();
    const auto stereoOut = numOuts > 1;
    // Output channels without an input may arrive holding leftovers. Clearing comes before the
    // input is read, so with no input channels the dry signal is silence.
    for (auto channel = numIns; channel < numOuts; ++channel)
        buffer.clear (channel, startSample, numSamples);

    const auto buffers = [this] (BlockSlot slot) { return blockBuffers[static_cast<size_t> (slot)].get(); };
    const auto smoothed = [this] (SmoothedParameter entry) { return parameterBuffers[static_cast<size_t> (entry)].get(); };

    const auto* inputLeft = buffer.getReadPointer (0) + startSample;
    std::copy (inputLeft, inputLeft + numSamples, buffers (dryLeft));
    if (numIns > 1)
    {
        const auto* inputRight = buffer.getReadPointer (1) + startSample;
        std::copy (inputRight, inputRight + numSamples, buffers (dryRight));
    }
    else if (stereoOut)
    {
        // A mono input feeds both sides of a stereo output.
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
    const auto depth = scaled (Raw::depth, 2.0000001e-05f);
    const auto stereo = scaled (Raw::stereo, 0.005f);
    const auto input = scaled (Raw::input, 0.01f);
    const auto send = scaled (Raw::send, 0.01f);
    const auto wet = scaled (Raw::returnLevel, 0.01f);

    const auto bpm = publishHostTempo();
    // 240 / bpm is the length of four quarter notes in seconds: at 120 bpm that is 2 s, so 3/16
    // gives 0.375 s. The tempo is at least 1 here, so the division holds.
    const auto timeSeconds = (static_cast<float> (numerator) / static_cast<float> (denominator)) * (240.0f / bpm);
    // The count indexes the per-bounce buffers and is divided by below, so it must stay between 1
    // and kMaximumBounces.
    const auto n = juce::jlimit (1, kMaximumBounces, requestedBounces);

    // In Fade "Bounce" every bounce takes the n-th root, so that one round still loses Feedback.
    const auto gain = fade == 0 ? std::pow (feedback, 1.0f / static_cast<float> (n)) : feedback;

    // Must run before activeBounceCount is updated, because it compares the new count with the old
    // one.
    clearBouncesComingIntoUse (n, mode);
    activeBounceCount = n;

    // The order must match SmoothedParameter, whose entries are used to look these buffers up
    // again.
    const float targets[numSmoothedParameters] = { gain, damping, spreadAmount, frequency, depth, stereo, input, send, wet };
    for (size_t j = 0; j < parameterSmoothers.size(); ++j)
        parameterSmoothers[j].render (targets[j], parameterBuffers[j].get(), numSamples);

    const auto* sendGain = smoothed (sendLevel);
    // Send scales what enters the engine, so lowering it leaves echoes already inside at their
    // level; the return gain further down scales those too.
    for (int i = 0; i < numSamples; ++i)
        buffers (sendLeft)[i] = sendGain[i] * buffers (dryLeft)[i];
    if (stereoOut)
        for (int i = 0; i < numSamples; ++i)
            buffers (sendRight)[i] = sendGain[i] * buffers (dryRight)[i];

    renderIntervals (n, mode, timeSeconds, numSamples);
    // Reads the smoothed spread, so it has to follow the smoothing loop above.
    renderPositions (n, numSamples);

    // For a mono output the right send buffer was not filled in this piece, so the engine gets
    // null for both right-hand pointers.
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
    for (int i = 0; i < numSamples; ++i)
        buffers (outLeft)[i] = returnGain[i] * buffers (wetLeft)[i] + inputGain[i] * buffers (dryLeft)[i];
    if (stereoOut)
        for (int i = 0; i < numSamples; ++i)
            buffers (outRight)[i] = returnGain[i] * buffers (wetRight)[i] + inputGain[i] * buffers (dryRight)[i];

    // Only this piece's stretch of the host buffer is overwritten; the input of later pieces is
    // still intact.
    std::copy (buffers (outLeft), buffers (outLeft) + numSamples, buffer.getWritePointer (0) + startSample);
    if (stereoOut)
        std::copy (buffers (outRight), buffers (outRight) + numSamples, buffer.getWritePointer (1) + startSample);
}

float ZentroveTemplateAudioProcessor::publishHostTempo()
{
    // 120 stands in when there is no play head, no position or no tempo in it.
    auto bpm = 120.0f;
    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
            if (const auto hostBpm = position->getBpm())
                bpm = static_cast<float> (*hostBpm);

    // A tempo that is not a finite number in the precision it is used in counts as none.
    if (! std::isfinite (bpm))
        bpm = 120.0f;

    currentBpm.store (bpm);
    // Zero and negative tempos end up at 1 as well, which caps the length computed from 240 / bpm
    // at 240 s.
    if (bpm < 1.0f)
    {
        bpm = 1.0f;
        currentBpm.store (bpm);
    }

    return bpm;
}

void ZentroveTemplateAudioProcessor::clearBouncesComingIntoUse (int bounceCount, int mode)
{
    // A smaller or equal count clears nothing; bounces that drop out are cleared when the count
    // grows again.
    if (activeBounceCount >= bounceCount)
        return;

    // From the previously last bounce on: it loses its pending echoes as well.
    for (auto b = std::max (activeBounceCount - 1, 0); b < bounceCount; ++b)
        bounceEngine.clearBounce (b, mode);
}

void ZentroveTemplateAudioProcessor::renderIntervals (int bounceCount, int mode, float timeSeconds, int numSamples)
{
    const auto down = mode != 0;
    const auto share = [down, bounceCount] (int b)
    {
        return static_cast<float> (down ? b + 1 : bounceCount + 1 - b);
    };

    // The harmonic law: the n gaps add up to the whole time.
    auto sum = 0.0f;
    for (int i = 0; i < bounceCount; ++i)
        sum += 1.0f / share (i);

    // With mode non-zero, three bounces and 1.1 s, the shares are 1, 2 and 3 and the sum is about
    // 1.833, so the unit is 0.6 and the gaps are 0.6, 0.3 and 0.2 s.
    const auto unit = (1.0f / sum) * timeSeconds;
    for (int b = 0; b < bounceCount; ++b)
    {
        const auto index = static_cast<size_t> (b);
        intervalSmoothers[index].render (unit / share (b), intervalBuffers[index].get(), numSamples);
    }
}

void ZentroveTemplateAudioProcessor::renderPositions (int bounceCount, int numSamples)
{
    // A single bounce sits in the centre whatever the spread, and has no gap to divide by.
    if (bounceCount == 1)
    {
        std::fill (panBuffers[0].get(), panBuffers[0].get() + numSamples, 0.0f);
        return;
    }

    // The first bounce sits at +spread, the last at -spread, the others evenly between.
    const auto* spreadValues = parameterBuffers[static_cast<size_t> (spread)].get();
    const auto inverseGaps = 1.0f / static_cast<float> (bounceCount - 1);
    // Bounce by bounce, so that each bounce's samples are written side by side.
    for (int b = 0; b < bounceCount; ++b)
    {
        auto* pan = panBuffers[static_cast<size_t> (b)].get();
        for (int i = 0; i < numSamples; ++i)
        {
            // Spread is taken per sample, so the positions glide with its smoothing. For three
            // bounces at 0.8 the step is -0.8, giving 0.8, 0 and -0.8.
            const auto s = spreadValues[i];
            const auto step = -(2.0f * s) * inverseGaps;
            pan[i] = static_cast<float> (b) * step + s;
        }
    }
}
