#include "engine/bounce_delay_line.h"
#include "engine/damping_filter.h"
#include "engine/parameter_smoother.h"
#include "engine/table_lfo.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace zentrove;

constexpr double twoPi = 6.283185307179586476925286766559;

// --- Damping filter ---------------------------------------------------------------------------

struct CutoffCase
{
    float amount;
    bool highpass;
    float cutoff;
};

TEST (DampingFilter, ChoosesTheHalfAndCutoffFromTheAmount)
{
    const CutoffCase cases[] = {
        { 1.0f, true, 2000.0f },  { 3.0f, true, 2000.0f },   { 0.5f, true, 267.5f },
        { -1.0f, false, 20.0f },  { -7.0f, false, 20.0f },   { -0.5f, false, 5015.0f },
        { 1.0e-6f, true, 20.0f }, { -1.0e-6f, false, 19999.96f },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.amount);
        DampingCoefficients coefficients;
        coefficients.prepare (48000.0f);
        DampingFilter filter;
        const auto response = coefficients.responseTo (example.amount);
        const auto output = filter.processFrame (1.0f, response);

        // A one-pole at fc has the coefficient 1 - e^(-2 pi fc / fs).
        const auto expectedCoefficient = 1.0 - std::exp (-twoPi * static_cast<double> (example.cutoff) / 48000.0);
        const auto& cutoff = example.highpass ? coefficients.highpassCutoff : coefficients.lowpassCutoff;
        const auto& coefficient = example.highpass ? coefficients.highpassCoefficient : coefficients.lowpassCoefficient;
        const auto& unusedCutoff = example.highpass ? coefficients.lowpassCutoff : coefficients.highpassCutoff;

        EXPECT_EQ (response.half, example.highpass ? DampingResponse::Half::highpass : DampingResponse::Half::lowpass);
        EXPECT_EQ (response.coefficient, coefficient);
        EXPECT_NEAR (cutoff, example.cutoff, 0.01f);
        EXPECT_NEAR (coefficient, expectedCoefficient, 2.0e-6);
        EXPECT_EQ (unusedCutoff, -1.0f);
        // The first step from rest: the low-pass passes the coefficient, the high-pass the rest.
        EXPECT_FLOAT_EQ (output, example.highpass ? 1.0f - coefficient : coefficient);
    }
}

TEST (DampingFilter, ZeroAmountPassesTheInputAndTouchesNeitherHalf)
{
    DampingCoefficients coefficients;
    coefficients.prepare (44100.0f);
    DampingFilter filter;
    filter.lowpassState = 0.25f;
    filter.highpassState = -0.5f;

    const auto response = coefficients.responseTo (0.0f);
    EXPECT_EQ (response.half, DampingResponse::Half::none);
    EXPECT_EQ (filter.processFrame (0.123456f, response), 0.123456f);
    EXPECT_EQ (filter.lowpassState, 0.25f);
    EXPECT_EQ (filter.highpassState, -0.5f);
    EXPECT_EQ (coefficients.lowpassCutoff, -1.0f);
    EXPECT_EQ (coefficients.highpassCutoff, -1.0f);
}

TEST (DampingFilter, ComputesTheCoefficientOnlyWhenTheCutoffOrRateChanges)
{
    DampingCoefficients coefficients;
    coefficients.prepare (48000.0f);
    coefficients.responseTo (-0.5f);

    // A value the formula never gives: if it survives, the exponential was not evaluated again.
    coefficients.lowpassCoefficient = 0.125f;
    EXPECT_EQ (coefficients.responseTo (-0.5f).coefficient, 0.125f);
    EXPECT_EQ (coefficients.lowpassCoefficient, 0.125f);

    coefficients.prepare (96000.0f);
    coefficients.responseTo (-0.5f);
    EXPECT_NEAR (coefficients.lowpassCoefficient, 1.0 - std::exp (-twoPi * 5015.0 / 96000.0), 1.0e-6);
}

TEST (DampingFilter, EachHalfResumesFromItsOwnState)
{
    DampingCoefficients coefficients;
    coefficients.prepare (48000.0f);
    DampingFilter filter;
    filter.processFrame (1.0f, coefficients.responseTo (-1.0f));
    const auto lowpassAfterFirst = filter.lowpassState;

    filter.processFrame (1.0f, coefficients.responseTo (1.0f));
    EXPECT_EQ (filter.lowpassState, lowpassAfterFirst);
    const auto highpassAfterFirst = filter.highpassState;

    filter.processFrame (1.0f, coefficients.responseTo (-1.0f));
    EXPECT_EQ (filter.highpassState, highpassAfterFirst);
    EXPECT_GT (filter.lowpassState, lowpassAfterFirst);

    filter.reset();
    EXPECT_EQ (filter.lowpassState, 0.0f);
    EXPECT_EQ (filter.highpassState, 0.0f);
    EXPECT_EQ (coefficients.lowpassCutoff, 20.0f); // the cache survives a reset of the filters
}

// --- Parameter smoother -------------------------------------------------------------------------

TEST (ParameterSmoother, CoefficientsOfTheOneHertzAndFourHertzSmoothers)
{
    ParameterSmoother interval;
    interval.prepare (48000.0f);
    EXPECT_FLOAT_EQ (interval.coefficient, static_cast<float> (1.0 - std::exp (-twoPi / 48000.0)));

    ParameterSmoother level;
    level.prepare (48000.0f * 0.25f);
    EXPECT_FLOAT_EQ (level.coefficient, static_cast<float> (1.0 - std::exp (-twoPi * 4.0 / 48000.0)));
}

TEST (ParameterSmoother, GlidesFromCurrentUnlessAJumpIsArmed)
{
    ParameterSmoother smoother;
    smoother.coefficient = 0.5f;
    float output[4] {};

    smoother.render (1.0f, output, 4);
    EXPECT_EQ (output[0], 0.5f);
    EXPECT_EQ (output[1], 0.75f);
    EXPECT_EQ (output[3], 0.9375f);
    EXPECT_EQ (smoother.current, 0.9375f);

    smoother.armJump();
    smoother.render (-2.0f, output, 0); // even a block without samples takes the jump
    EXPECT_EQ (smoother.current, -2.0f);
    EXPECT_EQ (smoother.resetMarker, -1);

    smoother.render (-2.0f, output, 4);
    for (auto value : output)
        EXPECT_EQ (value, -2.0f);
}

struct ArrivalCase
{
    float samplesPerCycle;
    float from;
    float target;
};

// Short of the target the step of a one-pole rounds away in single precision; the smoother
// then takes the target, and until then moves exactly as the plain one-pole does.
TEST (ParameterSmoother, ArrivesAtTheTargetWhereTheStepRoundsAway)
{
    const ArrivalCase cases[] = {
        { 48000.0f, 0.0f, 0.6445f },        // a bounce interval gliding up at 1 Hz
        { 48000.0f * 0.25f, 0.0f, 1.0f },   // Input 100 % gliding up at 4 Hz
        { 192000.0f, 0.6445f, 0.0537f },    // an interval gliding down at 1 Hz
        { 44100.0f * 0.25f, 1.0f, -0.6f },  // Damping gliding through zero
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.target);
        ParameterSmoother smoother;
        smoother.prepare (example.samplesPerCycle);
        smoother.current = example.from;

        std::vector<float> output (static_cast<size_t> (example.samplesPerCycle * 8.0f));
        smoother.render (example.target, output.data(), static_cast<int> (output.size()));

        auto plain = example.from;
        size_t arrival = 0;
        while (arrival < output.size() && output[arrival] != example.target)
        {
            plain = plain + (example.target - plain) * smoother.coefficient;
            ASSERT_EQ (output[arrival], plain) << "at sample " << arrival;
            ++arrival;
        }

        ASSERT_LT (arrival, output.size()) << "never arrived";
        // The plain step would have stayed where it was, short of the target.
        EXPECT_EQ (plain + (example.target - plain) * smoother.coefficient, plain);
        EXPECT_NE (plain, example.target);
        for (auto i = arrival; i < output.size(); ++i)
            ASSERT_EQ (output[i], example.target) << "at sample " << i;
        EXPECT_EQ (smoother.current, example.target);
    }
}

// --- Delay line ---------------------------------------------------------------------------------

class DelayLineTest : public ::testing::Test
{
protected:
    void prepareLine (int length, double sampleRate)
    {
        memory.assign (static_cast<size_t> (length), 0.0f);
        line.prepare (memory.data(), length, sampleRate);
    }

    std::vector<float> memory;
    BounceDelayLine line;
};

TEST_F (DelayLineTest, WithoutMemoryReturnsSilenceAndWritesNothing)
{
    EXPECT_EQ (line.process (1.0f, 0.5f), 0.0f);
    EXPECT_EQ (line.writePosition, 0);
}

TEST_F (DelayLineTest, DelaysOutsideTheRangeAreClampedToIt)
{
    struct Case
    {
        float delaySeconds;
        int expectedSamplesBehind;
    };

    // The line holds 100 samples at 1 kHz, so its longest delay is 98 samples.
    const Case cases[] = {
        { 0.0005f, 1 },
        { 0.0f, 1 },
        { -0.5f, 1 },
        { std::numeric_limits<float>::quiet_NaN(), 1 },
        { 0.098f, 98 },
        { 5.0f, 98 },
        { std::numeric_limits<float>::infinity(), 98 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.delaySeconds);
        prepareLine (100, 1000.0);

        // Sample i holds the value i + 1, so a read tells how far back it looked.
        float output = 0.0f;
        for (int i = 0; i < 250; ++i)
            output = line.process (static_cast<float> (i + 1), example.delaySeconds);

        EXPECT_EQ (output, static_cast<float> (250 - example.expectedSamplesBehind));
    }
}

TEST_F (DelayLineTest, FractionalDelaysFollowACubicThroughTheNeighbours)
{
    prepareLine (64, 1000.0);

    // On a ramp the Catmull-Rom cubic is exact, so a delay of 10.25 samples lands between
    // the samples 10 and 11 behind.
    float output = 0.0f;
    for (int i = 0; i < 100; ++i)
        output = line.process (static_cast<float> (i), 0.01025f);

    EXPECT_NEAR (output, 99.0f - 10.25f, 1.0e-4f);
}

// The line as plainly written: a ring that clearing fills with zeros.
struct ZeroFilledLine
{
    std::vector<float> memory;
    int writePosition = 0;
    double sampleRate = 0.0;

    float process (float input, float delaySeconds)
    {
        const auto length = static_cast<int> (memory.size());
        const auto at = [this, length] (int index)
        {
            return memory[static_cast<size_t> (index < 0 ? index + length : (index >= length ? index - length : index))];
        };

        memory[static_cast<size_t> (writePosition)] = input;
        auto d = static_cast<double> (delaySeconds) * sampleRate;
        d = d >= 1.0 ? std::min (d, static_cast<double> (length - 2)) : 1.0;
        auto r = writePosition - d;
        if (r < 0.0)
            r += length;
        auto j = static_cast<int> (r);
        const auto t = static_cast<float> (r - j);
        if (j >= length)
            j -= length;

        const auto p0 = at (j - 1);
        const auto p1 = at (j);
        const auto p2 = at (j + 1);
        const auto p3 = at (j + 2);
        writePosition = writePosition + 1 >= length ? 0 : writePosition + 1;

        const auto c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
        const auto c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
        const auto c1 = 0.5f * (p2 - p0);
        return ((c3 * t + c2) * t + c1) * t + p1;
    }
};

// Clearing forgets what the ring holds without touching it: every read gives what a ring
// filled with zeros gives, bit for bit, across clears, restarts and wraps, while the memory
// still holds loud, stale values that must never be heard.
TEST_F (DelayLineTest, ClearingSilencesTheRingWithoutTouchingIt)
{
    constexpr int length = 37;
    memory.assign (static_cast<size_t> (length), 1.0e30f);
    // A power of two, so that whole delays in seconds are whole in samples too.
    constexpr double rate = 1024.0;
    line.prepare (memory.data(), length, rate);
    ZeroFilledLine plain { std::vector<float> (static_cast<size_t> (length), 0.0f), 0, rate };

    juce::Random random (42);
    for (int i = 0; i < 4000; ++i)
    {
        if (i % 401 == 17 || i % 997 == 3 || i == 2000 || i == 2001)
        {
            line.clear();
            std::fill (plain.memory.begin(), plain.memory.end(), 0.0f);
            if (i % 2 == 0)
                line.writePosition = plain.writePosition = 0; // as the engine's reset does
        }

        const auto input = random.nextFloat() * 2.0f - 1.0f;
        // From below one sample to beyond the longest delay, whole and fractional.
        const auto samples = (random.nextFloat() * 1.3f - 0.1f) * static_cast<float> (length);
        const auto seconds = (i % 3 == 0 ? std::floor (samples) : samples) / static_cast<float> (rate);
        ASSERT_EQ (line.process (input, seconds), plain.process (input, seconds)) << "at sample " << i;
    }
}

TEST_F (DelayLineTest, AReadPositionRoundingUpToTheLengthWrapsToTheStart)
{
    // A delay a hair above one sample, one sample after the start: the read position is a
    // hair below 0 and rounds to the length itself once the length is added.
    prepareLine (4, 1.0 + std::numeric_limits<double>::epsilon());
    line.process (7.0f, 1.0f);
    EXPECT_EQ (line.process (0.0f, 1.0f), 7.0f);
}

// --- Oscillator ---------------------------------------------------------------------------------

TEST (TableLfo, TableAndScaleCoverOneCycleUpToEntry2047)
{
    TableLfo lfo;
    EXPECT_EQ (lfo.sineTable[0], 0.0f);
    EXPECT_NEAR (lfo.sineTable[512], 1.0f, 1.0e-7f);
    EXPECT_NEAR (lfo.sineTable[1536], -1.0f, 1.0e-7f);
    EXPECT_EQ (lfo.indexScale, static_cast<float> (2047.0 / twoPi));
}

TEST (TableLfo, ReadsThePhaseBeforeAdvancingItAndWrapsBelow2047)
{
    struct Case
    {
        float phase;
        float offset;
        float expected;
    };

    // Half a cycle reads between entries 1023 and 1024, not at entry 1024, and the last
    // phase before the wrap ends near sin(2 pi * 2047 / 2048), not at 0.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.0f, 0.0015339f },
        { 0.25f, 0.25f, 0.0015339f },
        { std::nextafter (1.0f, 0.0f), 0.0f, -0.0030680f },
        { 0.75f, 0.5f, 0.9999989f },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.phase);
        TableLfo lfo;
        lfo.prepare (48000.0f);
        lfo.phase = example.phase;
        const float frequency[] = { 480.0f };
        const float offset[] = { example.offset };
        float output[1] {};

        lfo.render (frequency, offset, output, 1);
        EXPECT_NEAR (output[0], example.expected, 2.0e-6f);
        EXPECT_NEAR (lfo.phase, std::fmod (example.phase + 0.01f, 1.0f), 1.0e-6f);
    }
}

TEST (TableLfo, AnArmedResetRestartsThePhaseAtTheNextBlocksFirstSample)
{
    TableLfo lfo;
    lfo.prepare (4.0f);
    lfo.phase = 0.6f;
    lfo.armPhaseReset();

    // A quarter of a cycle per sample: 0, a quarter, a half, three quarters, and round again.
    const float frequency[] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float output[5] {};
    lfo.render (frequency, nullptr, output, 5);

    EXPECT_EQ (output[0], 0.0f);
    EXPECT_NEAR (output[1], 1.0f, 1.0e-3f);
    EXPECT_NEAR (output[2], 0.0f, 2.0e-3f);
    EXPECT_NEAR (output[3], -1.0f, 1.0e-3f);
    EXPECT_EQ (output[4], 0.0f);
    EXPECT_EQ (lfo.resetMarker, -1);
}
} // namespace
