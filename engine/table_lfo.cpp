/*
 * Renders a sine by stepping a phase, counted in cycles, through a table filled once by the
 * constructor. The frequency moves the stored phase from block to block, while an offset shifts
 * only the position being read.
 */
#include "engine/table_lfo.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace zentrove
{
TableLfo::TableLfo()
{
    const auto increment = juce::MathConstants<float>::twoPi / 2048.0f;
    for (size_t i = 0; i < sineTable.size(); ++i)
        sineTable[i] = std::sin (static_cast<float> (i) * increment);
}

void TableLfo::prepare (float sampleRate)
{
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
        if (resetMarker == i)
        {
            phase = 0.0f;
            resetMarker = -1;
        }

        auto p = phase;
        if (offset != nullptr)
        {
            // One subtraction is enough for offsets from 0 to 1: 0.75 plus 0.5 is 1.25, read at
            // 0.25.
            p = p + offset[i];
            if (p >= 1.0f)
                p = p - 1.0f;
        }

        // A phase of 0.25 gives about 511.75, three quarters of the way from entry 511 to 512.
        // Staying below 2047 keeps index + 1 inside the table.
        const auto x = static_cast<float> (static_cast<double> (p) * juce::MathConstants<double>::twoPi) * indexScale;
        const auto j = static_cast<int> (x);
        const auto index = static_cast<size_t> (j);
        output[i] = sineTable[index] + (sineTable[index + 1] - sineTable[index]) * (x - static_cast<float> (j));

        // Advanced after the output, so that a restarted sample is read at phase 0.
        phase = frequency[i] * inverseSampleRate + phase;
        if (phase >= 1.0f)
            phase = phase - 1.0f;
        else if (phase < 0.0f)
            phase = phase + 1.0f;
    }
}
} // namespace zentrove
