#pragma once

#include <array>

namespace zentrove
{
// A sine oscillator read from a table with linear interpolation.
struct TableLfo
{
    TableLfo();

    float phase = 0.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    // -1: no reset pending; otherwise the sample of the next block at which the phase restarts.
    int resetMarker = -1;
    std::array<float, 2048> sineTable {};
    // Turns the phase, times two pi, into a table position from 0 up to (not including) 2047.
    float indexScale = 325.79016f;

    void prepare (float sampleRate);
    void armPhaseReset();

    // frequency in Hz per sample; offset in cycles per sample, or null for none.
    void render (const float* frequency, const float* offset, float* output, int numSamples);
};
} // namespace zentrove
