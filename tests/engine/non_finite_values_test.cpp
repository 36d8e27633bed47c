#include "tests/engine/processor_rendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
using namespace veilcast::testing;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// Return at its default of 50 % reads back 49.9999962 through the quadratic curve.
constexpr double defaultReturn = 49.9999962 * 0.0099999998;

using BeforeBlock = std::function<void (ZentroveTemplateAudioProcessor&, TempoPlayHead&, int block)>;

juce::AudioBuffer<float> noise (Layout layout, int numSamples)
{
    juce::AudioBuffer<float> buffer (numOutputs (layout), numSamples);
    buffer.clear();
    juce::Random random (17);
    for (int channel = 0; channel < numInputs (layout); ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

// Processes the input in blocks at 97 BPM with every part of the signal path in use (Depth,
// Damping, Spread and Stereo away from zero), calling beforeBlock ahead of each block.
juce::AudioBuffer<float> process (Layout layout, juce::AudioBuffer<float> buffer, const BeforeBlock& beforeBlock)
{
    ZentroveTemplateAudioProcessor processor;
    TempoPlayHead playHead (97.0);
    processor.setPlayHead (&playHead);
    setParameter (processor, "Depth", 70.0f);
    setParameter (processor, "Damping", -60.0f);
    setParameter (processor, "Spread", 80.0f);
    setParameter (processor, "Stereo", 30.0f);
    setParameter (processor, "TimeNumerator", 2.0f);
    prepare (processor, layout, sampleRate, blockSize);

    juce::MidiBuffer midi;
    for (int start = 0, block = 0; start < buffer.getNumSamples(); start += blockSize, ++block)
    {
        beforeBlock (processor, playHead, block);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, juce::jmin (blockSize, buffer.getNumSamples() - start));
        processor.processBlock (piece, midi);
    }
    return buffer;
}

uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

void expectSameBits (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    for (int channel = 0; channel < actual.getNumChannels(); ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (bitsOf (actual.getSample (channel, i)), bitsOf (expected.getSample (channel, i)))
                << "channel " << channel << " sample " << i;
}

// A parameter the host sets to a value that is not a number keeps the value it had, or its
// default when none was read yet; once the host sends a number again, that is taken. The
// output is then exactly that of a session in which the parameter kept that value.
TEST (NonFiniteValues, AParameterThatIsNotANumberKeepsItsLastFiniteValue)
{
    const char* const continuous[] = { "Feedback", "Damping", "Spread", "Frequency", "Depth", "Stereo", "Input", "Send", "Return" };
    const auto input = noise (Layout::stereoToStereo, 60 * blockSize);
    const auto untouched = process (Layout::stereoToStereo, input, [] (auto&, auto&, int) {});

    for (const auto* parameterID : continuous)
    {
        SCOPED_TRACE (parameterID);
        // From block 0 to 40, or from 20 to 40, the host sends a value that is not a number.
        const auto session = [&] (int firstBadBlock, bool badValue)
        {
            auto good = 0.0f;
            return process (Layout::stereoToStereo, input, [&] (ZentroveTemplateAudioProcessor& processor, auto&, int block)
            {
                auto* parameter = processor.getValueTreeState().getParameter (parameterID);
                if (block == firstBadBlock)
                {
                    good = parameter->getValue();
                    parameter->setValueNotifyingHost (badValue ? notANumber : parameter->getDefaultValue());
                    EXPECT_EQ (std::isnan (processor.getValueTreeState().getRawParameterValue (parameterID)->load()), badValue);
                }
                if (block == 40)
                    parameter->setValueNotifyingHost (good);
            });
        };

        expectSameBits (session (20, true), untouched);
        expectSameBits (session (0, true), session (0, false));
    }
}

struct TempoCase
{
    const char* what;
    double bpm;
};

// One block whose tempo is not a finite number runs as a block without a tempo: at 120 BPM.
TEST (NonFiniteValues, ATempoThatIsNotAFiniteNumberCountsAsNoTempo)
{
    const TempoCase cases[] = {
        { "not a number", std::numeric_limits<double>::quiet_NaN() },
        { "infinite", std::numeric_limits<double>::infinity() },
        { "minus infinite", -std::numeric_limits<double>::infinity() },
        { "beyond single precision", 1.0e39 },
    };

    const auto input = noise (Layout::stereoToStereo, 60 * blockSize);
    const auto withoutTempo = process (Layout::stereoToStereo, input, [] (auto& processor, TempoPlayHead& playHead, int block)
    {
        playHead.report = block == 20 ? TempoPlayHead::Report::positionWithoutTempo : TempoPlayHead::Report::tempo;
        if (block == 21)
        {
            EXPECT_EQ (processor.currentBpm.load(), 120.0f);
        }
    });

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.what);
        const auto output = process (Layout::stereoToStereo, input, [&example] (auto& processor, TempoPlayHead& playHead, int block)
        {
            playHead.bpm = block == 20 ? example.bpm : 97.0;
            if (block == 21)
            {
                EXPECT_EQ (processor.currentBpm.load(), 120.0f);
            }
        });
        expectSameBits (output, withoutTempo);
    }
}

struct InputCase
{
    float sample;
    Layout layout;
};

// An input sample that is not a finite number enters the echoes as silence. The dry path
// passes it on as it is, at its own sample only; every other sample is exactly what a silent
// input sample gives.
TEST (NonFiniteValues, AnInputSampleThatIsNotAFiniteNumberEntersTheEchoesAsSilence)
{
    const InputCase cases[] = {
        { notANumber, Layout::stereoToStereo }, { infinity, Layout::stereoToStereo },
        { -infinity, Layout::stereoToStereo },  { notANumber, Layout::monoToStereo },
        { infinity, Layout::monoToMono },
    };
    constexpr int badSample = 3000;

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.sample);
        SCOPED_TRACE (static_cast<int> (example.layout));
        auto bad = noise (example.layout, 40 * blockSize);
        auto silent = bad;
        for (int channel = 0; channel < numInputs (example.layout); ++channel)
        {
            bad.setSample (channel, badSample, example.sample);
            silent.setSample (channel, badSample, 0.0f);
        }

        const auto nothing = [] (auto&, auto&, int) {};
        auto output = process (example.layout, bad, nothing);
        auto expected = process (example.layout, silent, nothing);
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
        {
            EXPECT_FALSE (std::isfinite (output.getSample (channel, badSample)));
            output.setSample (channel, badSample, 0.0f);
            expected.setSample (channel, badSample, 0.0f);
        }
        expectSameBits (output, expected);
    }
}

// Input samples near the largest float overflow in the interpolation and the filters. The
// chains then start again from silence within the block, and a later impulse echoes as ever.
TEST (NonFiniteValues, ChainsThatOverflowStartAgainFromSilence)
{
    for (const auto fade : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (fade);
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Damping", -60.0f);
        setParameter (processor, "Fade", fade);
        prepare (processor, Layout::stereoToStereo, sampleRate, blockSize);

        constexpr int impulseAt = 5 * 48000;
        juce::AudioBuffer<float> buffer (2, impulseAt + 2 * 48000);
        buffer.clear();
        for (int i = 0; i < 8; ++i)
            buffer.setSample (i % 2, i * 1000, i % 3 == 0 ? -3.0e38f : 3.0e38f);
        buffer.setSample (0, impulseAt, 1.0f);
        render (processor, buffer, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "channel " << channel << " sample " << i;

        // The first two bounces where the law puts them and at their levels (the low-pass
        // spreads the second one out but keeps its sum).
        const auto landings = landingSamples (harmonicGaps (12, true, 2.0), sampleRate);
        const auto secondGain = fade == 0.0f ? std::pow (0.5, 1.0 / 12.0) : 1.0;
        for (size_t b = 0; b < 2; ++b)
        {
            const auto echo = echoAround (buffer, 0, impulseAt + landings[b], 60);
            EXPECT_NEAR (echo.peak, impulseAt + landings[b], 2.0);
            EXPECT_NEAR (echo.sum, defaultReturn * (b == 0 ? 1.0 : secondGain), 1.0e-4);
        }
    }
}
} // namespace
