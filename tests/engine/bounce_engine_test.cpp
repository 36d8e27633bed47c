/*
 * Checks how BounceEngine turns a sample rate into 32 delay lines per channel, and that a rate it
 * cannot serve leaves no line behind. prepare has to run first, since the lengths, the total and
 * the line memory read afterwards are its results.
 */
#include "engine/bounce_engine.h"

#include <gtest/gtest.h>

namespace
{
using zentrove::BounceEngine;

// Lengths in samples, cut to whole numbers. They shrink by a factor of 0.9 from 32 seconds: 44100
// times 32 is 1411200, and times 28.8 is 1270080.
struct LineLengthCase
{
    float sampleRate;
    int line0;
    int line1;
    int line2;
    int line31;
    int total;
};

TEST (BounceEngine, SizesThirtyTwoLinesInOneSlicedMemoryPerChannel)
{
    // 1143071 and not 1143072: the third line's 25.919998 seconds is a single-precision value.
    const LineLengthCase cases[] = {
        { 44100.0f, 1411200, 1270080, 1143071, 53840, 13627420 },
        { 48000.0f, 1536000, 1382400, 1244159, 58601, 14832566 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.sampleRate);
        BounceEngine engine;
        ASSERT_TRUE (engine.prepare (example.sampleRate));

        const auto& lengths = engine.getLineLengths();
        EXPECT_EQ (lengths[0], example.line0);
        EXPECT_EQ (lengths[1], example.line1);
        EXPECT_EQ (lengths[2], example.line2);
        EXPECT_EQ (lengths[31], example.line31);
        EXPECT_EQ (engine.getTotalLineLength(), example.total);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* start = engine.getLine (channel, 0).memory;
            auto offset = 0;
            for (int k = 0; k < 32; ++k)
            {
                const auto& line = engine.getLine (channel, k);
                // Each line must begin exactly where the one before it ends, so a gap or an
                // overlap fails here.
                EXPECT_EQ (line.memory, start + offset);
                EXPECT_EQ (line.length, lengths[static_cast<size_t> (k)]);
                // The longest delay stays two samples short of the line: 53840 samples allow
                // 53838.
                EXPECT_EQ (line.maxDelaySamples, lengths[static_cast<size_t> (k)] - 2);
                EXPECT_EQ (line.sampleRate, static_cast<double> (example.sampleRate));
                offset += line.length;
            }
        }
    }
}

TEST (BounceEngine, ARateWhoseLinesCannotBeHeldLeavesEveryLineSilent)
{
    // Line 0 would need 3.2e9 samples, more than an int counts; a near-zero rate would give
    // lines too short to interpolate in.
    for (const auto sampleRate : { 1.0e8f, 2.0f, 0.0f, -48000.0f })
    {
        SCOPED_TRACE (sampleRate);
        BounceEngine engine;
        // A successful call comes first, so the null pointers below show that the failed call gave
        // up lines that existed, not that none were ever made.
        ASSERT_TRUE (engine.prepare (48000.0f));

        EXPECT_FALSE (engine.prepare (sampleRate));
        EXPECT_EQ (engine.getTotalLineLength(), 0);
        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < 32; ++k)
                EXPECT_EQ (engine.getLine (channel, k).memory, nullptr);
    }
}
} // namespace
