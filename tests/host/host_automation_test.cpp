#include "tests/host/hosted_plugin.h"
#include "tests/support/echo_measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

namespace
{
using namespace veilcast::testing;
using veilcast::host::loadBuiltPlugin;
using veilcast::host::parameterAt;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Host parameter indices.
enum HostIndex
{
    timeNumerator = 1,
    fade = 4,
    feedback = 5,
    damping = 6,
    spread = 7,
    depth = 9,
    stereo = 10,
    returnLevel = 13
};

// A transport whose tempo the test changes from block to block; none when empty.
class TransportTempo : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (true);
        if (bpm.has_value())
            position.setBpm (*bpm);
        return position;
    }

    std::optional<double> bpm = 97.0;
};

using BeforeBlock = std::function<void (juce::AudioPluginInstance&, TransportTempo&, int block)>;

// The built plug-in, stereo, prepared as a DAW prepares it when it activates the plug-in: no
// reset follows (JUCE's VST3 client resets only when processing stops).
std::unique_ptr<juce::AudioPluginInstance> activatedPlugin (TransportTempo& transport)
{
    auto instance = loadBuiltPlugin (sampleRate, blockSize);
    if (instance == nullptr)
        return nullptr;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->setBusesLayout (layout));
    instance->setPlayHead (&transport);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

// Runs the buffer through in host blocks; every parameter set before a block reaches the
// plug-in inside that block's process call, as automation does.
void processInBlocks (juce::AudioPluginInstance& instance, TransportTempo& transport, juce::AudioBuffer<float>& buffer, const BeforeBlock& beforeBlock)
{
    juce::MidiBuffer midi;
    for (int start = 0, block = 0; start < buffer.getNumSamples(); start += blockSize, ++block)
    {
        beforeBlock (instance, transport, block);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, buffer.getNumSamples() - start));
        instance.processBlock (piece, midi);
    }
}

const BeforeBlock nothing = [] (auto&, auto&, int) {};

juce::AudioBuffer<float> noise (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (23);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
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
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (bitsOf (actual.getSample (channel, i)), bitsOf (expected.getSample (channel, i))) << "channel " << channel << " sample " << i;
}

// Activated without a reset, every smoother glides up from zero. Seconds later the echoes land
// where the harmonic law puts them, to a hundredth of a sample, and Input 100 % with Return 0
// passes the input untouched; so too after Time changes.
TEST (HostedAutomation, WithoutAResetTheGlidesArriveAtTheirTargets)
{
    for (const auto numerator : { 8, 3 })
    {
        SCOPED_TRACE (numerator);
        TransportTempo transport;
        transport.bpm = 120.0;
        auto instance = activatedPlugin (transport);
        ASSERT_NE (instance, nullptr);

        // Every bounce sounds once and nothing recirculates: one round shows every landing.
        parameterAt (*instance, fade).setValue (1.0f);
        parameterAt (*instance, feedback).setValue (0.0f);
        juce::AudioBuffer<float> silence (2, static_cast<int> (6.0 * sampleRate));
        silence.clear();
        processInBlocks (*instance, transport, silence, nothing);
        if (numerator != 8)
        {
            parameterAt (*instance, timeNumerator).setValue (static_cast<float> (numerator - 1) / 15.0f);
            silence.clear();
            processInBlocks (*instance, transport, silence, nothing);
        }

        const auto landings = landingsInSinglePrecision (12, static_cast<float> (numerator) / 8.0f * 2.0f, sampleRate);
        juce::AudioBuffer<float> echoes (2, static_cast<int> (landings.back()) + 100);
        echoes.clear();
        echoes.setSample (0, 0, 1.0f);
        echoes.setSample (1, 0, 1.0f);
        processInBlocks (*instance, transport, echoes, nothing);
        for (int channel = 0; channel < 2; ++channel)
            for (size_t b = 0; b < landings.size(); ++b)
                EXPECT_NEAR (echoCentre (echoes, channel, landings[b], 30), landings[b], 0.01) << "channel " << channel << " bounce " << b;

        parameterAt (*instance, returnLevel).setValue (0.0f);
        silence.clear();
        processInBlocks (*instance, transport, silence, nothing);
        const auto input = noise (static_cast<int> (0.5 * sampleRate));
        auto output = input;
        processInBlocks (*instance, transport, output, nothing);
        expectSameBits (output, input);
    }
}

// Noise through the plug-in with every part of the signal path in use, at 97 BPM.
juce::AudioBuffer<float> session (const BeforeBlock& beforeBlock)
{
    TransportTempo transport;
    auto instance = activatedPlugin (transport);
    auto buffer = noise (60 * blockSize);
    if (instance == nullptr)
        return buffer;

    parameterAt (*instance, depth).setValue (0.7f);
    parameterAt (*instance, damping).setValue (0.2f);
    parameterAt (*instance, spread).setValue (0.9f);
    parameterAt (*instance, stereo).setValue (0.55f);
    processInBlocks (*instance, transport, buffer, beforeBlock);
    return buffer;
}

// Automation of a value that is not a number, on any continuous parameter: the plug-in keeps
// the last value it had and takes the next number it is sent, exactly as if the bad value had
// never come. (Through the raw interface the same once crashed the host or silenced it.)
TEST (HostedAutomation, AutomationThatIsNotANumberKeepsTheLastValue)
{
    const auto untouched = session (nothing);
    for (int index = feedback; index <= returnLevel; ++index)
    {
        SCOPED_TRACE (index);
        auto good = 0.0f;
        const auto output = session ([index, &good] (juce::AudioPluginInstance& instance, auto&, int block)
        {
            auto& parameter = parameterAt (instance, index);
            if (block == 20)
            {
                good = parameter.getValue();
                parameter.setValue (notANumber);
            }
            if (block == 40)
                parameter.setValue (good);
        });
        expectSameBits (output, untouched);
    }
}

// A block whose tempo is not a number runs as a block without a tempo, and the next blocks
// follow the host's tempo again.
TEST (HostedAutomation, ATempoThatIsNotANumberCountsAsNoTempo)
{
    const auto tempoAt20 = [] (std::optional<double> bpm)
    {
        return session ([bpm] (auto&, TransportTempo& transport, int block)
        {
            transport.bpm = block == 20 ? bpm : std::optional<double> (97.0);
        });
    };

    expectSameBits (tempoAt20 (std::numeric_limits<double>::quiet_NaN()), tempoAt20 (std::nullopt));
    expectSameBits (tempoAt20 (std::numeric_limits<double>::infinity()), tempoAt20 (std::nullopt));
}

// Input samples that are not finite or that overflow inside the chains: the output is finite
// everywhere but at the bad samples themselves, which the dry path passes on, and a later
// impulse echoes as ever.
TEST (HostedAutomation, InputThatIsNotFiniteOrOverflowsLeavesNothingBehind)
{
    TransportTempo transport;
    transport.bpm = 120.0;
    auto instance = activatedPlugin (transport);
    ASSERT_NE (instance, nullptr);
    instance->reset();
    parameterAt (*instance, damping).setValue (0.2f);

    constexpr int impulseAt = 5 * 48000;
    const int badSamples[] = { 100, 2000, 5000, 9000 };
    const float badValues[] = { notANumber, std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f };
    juce::AudioBuffer<float> buffer (2, impulseAt + 48000);
    buffer.clear();
    for (size_t i = 0; i < std::size (badSamples); ++i)
        buffer.setSample (static_cast<int> (i % 2), badSamples[i], badValues[i]);
    buffer.setSample (0, impulseAt, 1.0f);
    processInBlocks (*instance, transport, buffer, nothing);

    EXPECT_FALSE (std::isfinite (buffer.getSample (0, badSamples[0])));
    EXPECT_FALSE (std::isfinite (buffer.getSample (1, badSamples[1])));
    buffer.setSample (0, badSamples[0], 0.0f);
    buffer.setSample (1, badSamples[1], 0.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "channel " << channel << " sample " << i;

    // Return at its default of 50 % reads back 49.9999962 through the quadratic curve.
    const auto landing = impulseAt + landingSamples (harmonicGaps (12, true, 2.0), sampleRate)[0];
    const auto echo = echoAround (buffer, 0, landing, 40);
    EXPECT_NEAR (echo.peak, landing, 1.0);
    EXPECT_NEAR (echo.sum, 49.9999962 * 0.0099999998, 1.0e-4);
}
} // namespace
