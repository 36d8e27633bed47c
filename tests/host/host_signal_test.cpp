/*
 * Runs the built plug-in through JUCE's VST3 hosting with a one-sample impulse and checks where
 * the echoes land and how loud they are. A fresh instance per case gets its bus layout, play head,
 * prepare and reset before the first block, so layout and tempo are set when audio starts. The
 * signal sits in one buffer that is processed in place, block by block, and then measured.
 */
#include "tests/host/hosted_plugin.h"
#include "tests/support/echo_measurement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace veilcast::testing;
using veilcast::host::FixedTempoPlayHead;
using veilcast::host::loadBuiltPlugin;

// Return at its default of 50 % reads back 49.9999962 through the quadratic curve.
constexpr double defaultReturn = 49.9999962 * 0.0099999998;

struct HostedImpulseCase
{
    double bpm;
    juce::AudioChannelSet input;
    // The impulse on each input channel.
    float left;
    float right;
};

// Through the real VST3 client: after a reset the defaults (12 bounces, 8/8, Down, Feedback
// 50 %, Fade Bounce) put the echoes where the harmonic law says, at the host's tempo, each
// quieter by the twelfth root of the feedback.
TEST (HostedSignal, AnImpulseEchoesAtTheHarmonicLandingsOfTheHostTempo)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const HostedImpulseCase cases[] = {
        { 120.0, stereo, 1.0f, -0.5f },
        { 97.0, stereo, 1.0f, -0.5f },
        { 120.0, mono, 1.0f, 0.0f },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.bpm);
        SCOPED_TRACE (example.input.getDescription().toStdString());
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 256;

        auto instance = loadBuiltPlugin (sampleRate, blockSize);
        ASSERT_NE (instance, nullptr);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (example.input);
        layout.outputBuses.add (stereo);
        ASSERT_TRUE (instance->setBusesLayout (layout));

        FixedTempoPlayHead playHead (example.bpm);
        instance->setPlayHead (&playHead);
        instance->prepareToPlay (sampleRate, blockSize);
        instance->reset();

        // Four beats last 240 / bpm seconds, which is the 8/8 span: 2 s at 120 BPM, about 2.474 s
        // at 97 BPM.
        const auto landings = landingSamples (harmonicGaps (12, true, 240.0 / example.bpm), sampleRate);
        // Two channels even for a mono input, because the stereo output is written over the same
        // memory. The 100 extra samples leave room for the 40-sample window around the fourth
        // landing.
        juce::AudioBuffer<float> buffer (2, static_cast<int> (landings[3]) + 100);
        buffer.clear();
        buffer.setSample (0, 0, example.left);
        buffer.setSample (1, 0, example.right);

        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            // The block points into the buffer, so the output replaces the input there. The last
            // block is shortened to the samples that remain.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, buffer.getNumSamples() - start));
            instance->processBlock (block, midi);
        }
        instance->releaseResources();

        // A mono input reaches both chains.
        const float impulses[] = { example.left, example.input == mono ? example.left : example.right };
        // The gain per bounce is about 0.9439, so the fourth echo (b = 3) has 0.5 to the power
        // 0.25, about 0.841, of the first.
        const auto gain = std::pow (0.5, 1.0 / 12.0);
        for (int channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE (channel);
            const auto impulse = static_cast<double> (impulses[channel]);
            EXPECT_NEAR (buffer.getSample (channel, 0), impulse, 1.0e-6);

            for (size_t b = 0; b < 4; ++b)
            {
                SCOPED_TRACE (b);
                const auto echo = echoAround (buffer, channel, landings[b], 40);
                EXPECT_NEAR (echo.peak, landings[b], 1.0);
                // The level is read from the sum and the position from the peak. With an impulse
                // of -0.5 and a return of about 0.5, the first echo must sum to about -0.25.
                EXPECT_NEAR (echo.sum, impulse * defaultReturn * std::pow (gain, static_cast<double> (b)), 2.0e-5);
            }

            auto heard = landings;
            // The buffer ends soon after the fourth landing, so later ones are dropped. Position 0
            // is added for the dry impulse, and everything outside these five windows must be
            // silent.
            heard.resize (4);
            heard.insert (heard.begin(), 0.0);
            EXPECT_LT (loudestOutside (buffer, channel, heard, 40), 1.0e-6f);
        }
    }
}
} // namespace
