#include "tests/engine/processor_rendering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace veilcast::testing;

// Return at its default of 50 % reads back 49.9999962 through the quadratic curve.
constexpr double defaultReturn = 49.9999962 * 0.0099999998;

struct ImpulseCase
{
    bool down;
    double bpm;
    double firstGap;
    double twelfthGap;
};

// An impulse through the processor at the defaults (12 bounces, 8/8, Feedback 50 %, Fade
// Bounce): every echo lands where the harmonic law puts it, each bounce is quieter by the
// twelfth root of the feedback, and a round later the first bounce sounds again.
TEST (BlockProcessing, AnImpulseEchoesWhereTheHarmonicLawPutsIt)
{
    const ImpulseCase cases[] = {
        { true, 120.0, 0.6445, 0.0537 },
        { false, 120.0, 0.0706, 0.4587 },
        { true, 90.0, 0.6445 * 4.0 / 3.0, 0.0537 * 4.0 / 3.0 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.down ? "Down" : "Up");
        SCOPED_TRACE (example.bpm);
        constexpr double sampleRate = 48000.0;
        const auto roundSeconds = 240.0 / example.bpm;

        ZentroveTemplateAudioProcessor processor;
        TempoPlayHead playHead (example.bpm);
        processor.setPlayHead (&playHead);
        setParameter (processor, "Mode", example.down ? 1.0f : 0.0f);
        prepare (processor, Layout::stereoToStereo, sampleRate, 512);

        const auto gaps = harmonicGaps (12, example.down, roundSeconds);
        EXPECT_NEAR (gaps.front(), example.firstGap, 1.0e-4);
        EXPECT_NEAR (gaps.back(), example.twelfthGap, 1.0e-4);

        // The landings of the twelve bounces, then of the first bounce's second round, which
        // re-enters one sample after the last bounce.
        auto landings = landingSamples (gaps, sampleRate);
        landings.insert (landings.begin(), 0.0);
        landings.push_back (roundSeconds * sampleRate + 1.0 + gaps.front() * sampleRate);

        auto buffer = impulse (processor, static_cast<int> (landings.back()) + 200);
        render (processor, buffer, 512);
        EXPECT_EQ (processor.currentBpm.load(), static_cast<float> (example.bpm));

        const auto gain = std::pow (0.5, 1.0 / 12.0);
        for (int channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE (channel);
            EXPECT_EQ (buffer.getSample (channel, 0), 1.0f); // the dry impulse at Input 100 %

            for (size_t b = 1; b < landings.size(); ++b)
            {
                SCOPED_TRACE (b);
                const auto echo = echoAround (buffer, channel, landings[b], 40);
                EXPECT_NEAR (echo.peak, landings[b], 1.0);
                EXPECT_NEAR (echo.sum, defaultReturn * std::pow (gain, static_cast<double> (b - 1)), 2.0e-5);
            }

            EXPECT_LT (loudestOutside (buffer, channel, landings, 40), 1.0e-6f);
        }
    }
}

struct SingleBounceCase
{
    float mode;
    int landing;
};

TEST (BlockProcessing, OneBounceUsesLineZeroInDownAndTheShortLine31InUp)
{
    // Time 1/1 at 120 BPM asks for 2 s: line 0 holds it, line 31 stops at 53838 samples.
    const SingleBounceCase cases[] = { { 1.0f, 88200 }, { 0.0f, 53838 } };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.mode);
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Bounces", 1.0f);
        setParameter (processor, "Mode", example.mode);
        setParameter (processor, "Input", 0.0f);
        prepare (processor, Layout::monoToMono, 44100.0, 1024);

        auto buffer = impulse (processor, 2 * example.landing + 10);
        render (processor, buffer, 1024);

        // A whole number of samples: the echo is the impulse itself, at Feedback's own gain
        // when it comes round again, one sample later.
        const auto first = static_cast<float> (defaultReturn);
        const auto second = 0.5f * first;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto expected = i == example.landing ? first : (i == 2 * example.landing + 1 ? second : 0.0f);
            ASSERT_NEAR (buffer.getSample (0, i), expected, 1.0e-6f) << "at sample " << i;
        }
    }
}

struct FeedbackCase
{
    float fade;
    int audibleEchoes;
};

TEST (BlockProcessing, WithoutFeedbackBounceFadeSilencesLaterBouncesAndRoundFadeStopsTheRound)
{
    const FeedbackCase cases[] = { { 0.0f, 1 }, { 1.0f, 4 } };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.fade);
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Bounces", 4.0f);
        setParameter (processor, "Fade", example.fade);
        setParameter (processor, "Feedback", 0.0f);
        setParameter (processor, "Input", 0.0f);
        prepare (processor, Layout::monoToMono, 48000.0, 512);

        auto buffer = impulse (processor, 3 * 96000);
        render (processor, buffer, 512);

        const auto landings = landingSamples (harmonicGaps (4, true, 2.0), 48000.0);
        for (size_t b = 0; b < landings.size(); ++b)
        {
            const auto audible = static_cast<int> (b) < example.audibleEchoes;
            EXPECT_NEAR (echoAround (buffer, 0, landings[b], 20).sum, audible ? defaultReturn : 0.0, 1.0e-5) << "bounce " << b;
        }

        EXPECT_EQ (loudestOutside (buffer, 0, landings, 20), 0.0f);
    }
}

struct LayoutCase
{
    Layout layout;
    float spread;
    int bounces;
    // Per bounce, each output channel's echo as a multiple of the echo before placement.
    std::vector<std::pair<double, double>> placement;
    float dryRight;
};

TEST (BlockProcessing, EveryLayoutPlacesTheBouncesInItsChannels)
{
    const LayoutCase cases[] = {
        // Mono: one chain, no placement.
        { Layout::monoToMono, 100.0f, 3, { { 1.0, 0.0 }, { 1.0, 0.0 }, { 1.0, 0.0 } }, 0.0f },
        // A mono input feeds both chains; Spread 100 % puts the first bounce right, the last left.
        { Layout::monoToStereo, 100.0f, 3, { { 0.0, 2.0 }, { 1.0, 1.0 }, { 2.0, 0.0 } }, 1.0f },
        // What a side gives up, the other side receives.
        { Layout::monoToStereo, 30.0f, 2, { { 0.7, 1.3 }, { 1.3, 0.7 } }, 1.0f },
        // Only the left input: the right chain is silent until placement moves echoes over.
        { Layout::stereoToStereo, 100.0f, 3, { { 0.0, 1.0 }, { 1.0, 0.0 }, { 1.0, 0.0 } }, 0.0f },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (static_cast<int> (example.layout));
        SCOPED_TRACE (example.spread);
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Bounces", static_cast<float> (example.bounces));
        setParameter (processor, "Spread", example.spread);
        setParameter (processor, "Feedback", 100.0f);
        prepare (processor, Layout (example.layout), 48000.0, 256);

        auto buffer = impulse (processor, 110000, false);
        render (processor, buffer, 256);

        ASSERT_EQ (buffer.getNumChannels(), numOutputs (example.layout));
        EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
        if (numOutputs (example.layout) > 1)
        {
            EXPECT_EQ (buffer.getSample (1, 0), example.dryRight);
        }

        const auto landings = landingSamples (harmonicGaps (example.bounces, true, 2.0), 48000.0);
        for (size_t b = 0; b < landings.size(); ++b)
        {
            SCOPED_TRACE (b);
            EXPECT_NEAR (echoAround (buffer, 0, landings[b], 20).sum, defaultReturn * example.placement[b].first, 1.0e-5);
            if (numOutputs (example.layout) > 1)
            {
                EXPECT_NEAR (echoAround (buffer, 1, landings[b], 20).sum, defaultReturn * example.placement[b].second, 1.0e-5);
            }
        }
    }
}

struct GrowthCase
{
    float mode;
    int from;
    int to;
    bool pendingEchoCleared;
};

// The impulse has passed three bounces and waits in the fourth bounce's line when the count
// changes. Growing clears the lines of the new bounces and of the previously last one, so
// nothing more is heard; shrinking clears nothing, so the waiting echo still comes.
TEST (BlockProcessing, AGrowingBounceCountClearsFromThePreviouslyLastBounce)
{
    const GrowthCase cases[] = {
        { 1.0f, 4, 8, true },
        { 0.0f, 4, 8, true },
        { 1.0f, 8, 4, false },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.mode);
        SCOPED_TRACE (example.from);
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Bounces", static_cast<float> (example.from));
        setParameter (processor, "Mode", example.mode);
        setParameter (processor, "Fade", 1.0f);
        setParameter (processor, "Feedback", 0.0f);
        setParameter (processor, "Input", 0.0f);
        prepare (processor, Layout::stereoToStereo, 48000.0, 64);

        const auto thirdLanding = landingSamples (harmonicGaps (example.from, example.mode != 0.0f, 2.0), 48000.0)[2];
        auto before = impulse (processor, static_cast<int> (thirdLanding) + 200);
        render (processor, before, 64);
        EXPECT_NEAR (echoAround (before, 0, thirdLanding, 20).sum, defaultReturn, 1.0e-5);

        setParameter (processor, "Bounces", static_cast<float> (example.to));
        juce::AudioBuffer<float> after (2, 96000);
        after.clear();
        render (processor, after, 64);

        const auto loudest = juce::jmax (after.getMagnitude (0, 0, after.getNumSamples()),
                                         after.getMagnitude (1, 0, after.getNumSamples()));
        if (example.pendingEchoCleared)
        {
            EXPECT_EQ (loudest, 0.0f);
        }
        else
        {
            EXPECT_GT (loudest, 0.1f);
        }
    }
}

TEST (BlockProcessing, PreparationWithoutResetGlidesFromZeroAndResetStartsAtTheTargets)
{
    for (const auto reset : { false, true })
    {
        SCOPED_TRACE (reset);
        ZentroveTemplateAudioProcessor processor;
        prepare (processor, Layout::monoToMono, 48000.0, 512, reset);

        juce::AudioBuffer<float> buffer (1, 512);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 1.0f);
        render (processor, buffer, 512);

        // Input 100 %: the dry level starts at its target after a reset, and from zero with
        // the 4 Hz glide otherwise.
        const auto first = 1.0f - std::exp (static_cast<float> (-6.283185307179586 * 4.0 / 48000.0));
        EXPECT_NEAR (buffer.getSample (0, 0), reset ? 1.0f : first, 1.0e-6f);
        const auto risen = 1.0f - std::pow (1.0f - first, 512.0f);
        EXPECT_NEAR (buffer.getSample (0, 511), reset ? 1.0f : risen, reset ? 1.0e-6f : 0.01f);
    }
}

// A host that prepares without resetting, as JUCE's VST3 client lets a DAW do, starts every
// smoother from zero. Once the glides are over the echoes land where the harmonic law puts
// them and the dry signal passes untouched; so too after Time changes.
TEST (BlockProcessing, WithoutAResetTheGlidesArriveAtTheirTargets)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const auto seconds = [] (double duration) { return static_cast<int> (duration * sampleRate); };

    for (const auto numerator : { 8, 3 })
    {
        SCOPED_TRACE (numerator);
        ZentroveTemplateAudioProcessor processor;
        // Every bounce sounds once and nothing recirculates, so one round shows every landing.
        setParameter (processor, "Fade", 1.0f);
        setParameter (processor, "Feedback", 0.0f);
        prepare (processor, Layout::stereoToStereo, sampleRate, blockSize, false);

        juce::AudioBuffer<float> silence (2, seconds (6.0));
        silence.clear();
        render (processor, silence, blockSize);
        if (numerator != 8)
        {
            setParameter (processor, "TimeNumerator", static_cast<float> (numerator));
            silence.clear();
            render (processor, silence, blockSize);
        }

        const auto landings = landingsInSinglePrecision (12, static_cast<float> (numerator) / 8.0f * 2.0f, sampleRate);
        auto echoes = impulse (processor, static_cast<int> (landings.back()) + 100);
        render (processor, echoes, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (size_t b = 0; b < landings.size(); ++b)
                EXPECT_NEAR (echoCentre (echoes, channel, landings[b], 30), landings[b], 0.01) << "channel " << channel << " bounce " << b;

        // Input 100 % and Return 0: what comes in goes out.
        setParameter (processor, "Return", 0.0f);
        silence.clear();
        render (processor, silence, blockSize);

        juce::AudioBuffer<float> noise (2, seconds (0.5));
        juce::Random random (9);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (channel, i, random.nextFloat() - 0.5f);
        auto output = noise;
        render (processor, output, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), noise.getSample (channel, i)) << "channel " << channel << " sample " << i;
    }
}

TEST (BlockProcessing, ABlockLongerThanPreparedGoesThroughInPreparedPieces)
{
    // Noise through a processor prepared for 64 samples, in host blocks of the given sizes.
    const auto renderNoise = [] (const std::vector<int>& blockSizes)
    {
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Bounces", 5.0f);
        setParameter (processor, "TimeNumerator", 1.0f);
        setParameter (processor, "Depth", 80.0f);
        prepare (processor, Layout::stereoToStereo, 48000.0, 64);

        juce::Random random (7);
        juce::AudioBuffer<float> buffer (2, 24000);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);

        juce::MidiBuffer midi;
        for (int start = 0, next = 0; start < buffer.getNumSamples(); ++next)
        {
            const auto length = juce::jmin (blockSizes[static_cast<size_t> (next) % blockSizes.size()], buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, length);
            processor.processBlock (block, midi);
            start += length;
        }
        return buffer;
    };

    // Host blocks of 1000 must become the pieces 64 (fifteen times) and 40.
    std::vector<int> pieces (15, 64);
    pieces.push_back (40);
    const auto oversized = renderNoise ({ 1000 });
    const auto reference = renderNoise (pieces);

    EXPECT_GT (oversized.getMagnitude (0, 12000, 12000), 0.01f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < oversized.getNumSamples(); ++i)
            ASSERT_EQ (oversized.getSample (channel, i), reference.getSample (channel, i)) << channel << " " << i;
}

struct TempoCase
{
    TempoPlayHead::Report report;
    double hostBpm;
    float published;
};

// At Feedback 100 % a round loses nothing, and the interpolation of the modulated delays
// adds nothing either: long after the input stopped the echoes are no louder than they were.
TEST (BlockProcessing, AtFullFeedbackTheTailStaysBounded)
{
    for (const auto fade : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (fade);
        ZentroveTemplateAudioProcessor processor;
        setParameter (processor, "Feedback", 100.0f);
        setParameter (processor, "Fade", fade);
        setParameter (processor, "Depth", 100.0f);
        setParameter (processor, "Spread", 100.0f);
        setParameter (processor, "Stereo", 50.0f);
        setParameter (processor, "TimeNumerator", 1.0f);
        prepare (processor, Layout::stereoToStereo, 48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 48000 * 20);
        buffer.clear();
        juce::Random random (13);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 48000; ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);
        render (processor, buffer, 512);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto early = buffer.getRMSLevel (channel, 48000, 48000 * 2);
            const auto late = buffer.getRMSLevel (channel, 48000 * 18, 48000 * 2);
            EXPECT_GT (late, 0.01f);
            EXPECT_LE (late, early);
        }
    }
}

TEST (BlockProcessing, DenormalsAreFlushedDuringTheCallAndRestoredAfterIt)
{
    ZentroveTemplateAudioProcessor processor;
    TempoPlayHead playHead (120.0);
    processor.setPlayHead (&playHead);
    prepare (processor, Layout::stereoToStereo, 48000.0, 64);

    ASSERT_FALSE (juce::FloatVectorOperations::areDenormalsDisabled());
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    render (processor, buffer, 64);
    EXPECT_TRUE (playHead.denormalsFlushedWhenAsked);
    EXPECT_FALSE (juce::FloatVectorOperations::areDenormalsDisabled());
}

TEST (BlockProcessing, ABlockWithoutSamplesStillTakesTheTempo)
{
    const TempoCase cases[] = {
        { TempoPlayHead::Report::tempo, 93.5, 93.5f },
        { TempoPlayHead::Report::tempo, 0.5, 1.0f },
        { TempoPlayHead::Report::positionWithoutTempo, 0.0, 120.0f },
        { TempoPlayHead::Report::noPosition, 0.0, 120.0f },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.hostBpm);
        ZentroveTemplateAudioProcessor processor;
        TempoPlayHead playHead (example.report);
        playHead.bpm = example.hostBpm;
        processor.setPlayHead (&playHead);
        prepare (processor, Layout::stereoToStereo, 48000.0, 512);
        processor.currentBpm.store (60.0f);

        juce::AudioBuffer<float> empty (2, 0);
        juce::MidiBuffer midi;
        processor.processBlock (empty, midi);
        EXPECT_EQ (processor.currentBpm.load(), example.published);
    }
}

TEST (BlockProcessing, WithoutItsMemoryTheProcessorIsSilentUntilPreparedAgain)
{
    ZentroveTemplateAudioProcessor processor;
    const auto renderNoise = [&processor]
    {
        juce::AudioBuffer<float> buffer (2, 4096);
        juce::Random random (3);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);
        render (processor, buffer, 512);
        return juce::jmax (buffer.getMagnitude (0, 0, 4096), buffer.getMagnitude (1, 0, 4096));
    };

    // Never prepared.
    EXPECT_EQ (renderNoise(), 0.0f);

    // Delay lines of more than an int of samples each: the memory cannot be had.
    prepare (processor, Layout::stereoToStereo, 1.0e8, 512);
    EXPECT_EQ (renderNoise(), 0.0f);

    prepare (processor, Layout::stereoToStereo, 48000.0, 512);
    EXPECT_GT (renderNoise(), 0.1f);
}
} // namespace
