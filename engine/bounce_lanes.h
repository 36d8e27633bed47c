#pragma once

#include "engine/bounce_delay_line.h"
#include "engine/damping_filter.h"

namespace zentrove
{
// One chain's bounces side by side over a block: what each bounce's line and filter holds, in
// arrays indexed by bounce, so that each step of a sample is one loop across the bounces, which
// the compiler may run in SIMD lanes (a lane per bounce, the same arithmetic in every lane). The
// reads of the four interpolation points and the writes of the inputs go line by line.
struct BounceLanes
{
    static constexpr int kMaximumLanes = 32;

    int count = 0;
    double sampleRate = 0.0;
    BounceDelayLine* lines[kMaximumLanes] {};
    DampingFilter* filters[kMaximumLanes] {};

    float* memory[kMaximumLanes] {};
    int length[kMaximumLanes] {};
    double longestDelay[kMaximumLanes] {};
    int writePosition[kMaximumLanes] {};
    int written[kMaximumLanes] {};
    // +1 for even bounces and -1 for odd ones, which the modulation moves the other way.
    float swingDirection[kMaximumLanes] {};
    DampingFilter filter[kMaximumLanes] {};

    // The current sample's reads, outputs and inputs.
    int index[4][kMaximumLanes] {};
    float fraction[kMaximumLanes] {};
    float points[4][kMaximumLanes] {};
    float output[kMaximumLanes] {};
    float input[kMaximumLanes] {};

    // Takes the lines' and filters' state for a block; lines[b] and filters[b] serve bounce b.
    void load (BounceDelayLine* const* bounceLines, DampingFilter* bounceFilters, int bounceCount)
    {
        count = bounceCount;
        sampleRate = bounceLines[0]->sampleRate;
        for (int b = 0; b < count; ++b)
        {
            lines[b] = bounceLines[b];
            filters[b] = bounceFilters + b;
            memory[b] = lines[b]->memory;
            length[b] = lines[b]->length;
            longestDelay[b] = lines[b]->maxDelaySamples;
            writePosition[b] = lines[b]->writePosition;
            written[b] = lines[b]->samplesWritten;
            swingDirection[b] = b % 2 == 0 ? 1.0f : -1.0f;
            filter[b] = *filters[b];
        }
    }

    // Hands the state back to the lines and filters after the block.
    void store() const
    {
        for (int b = 0; b < count; ++b)
        {
            lines[b]->writePosition = writePosition[b];
            lines[b]->samplesWritten = written[b];
            *filters[b] = filter[b];
        }
    }

    // Where every bounce reads at sample i; true when one of the reads touches the sample its line
    // takes now (a delay of two samples or less), so that the reads must wait for the writes.
    bool findReads (const float* const* intervals, int i, float swing)
    {
        float seconds[kMaximumLanes];
        for (int b = 0; b < count; ++b)
            seconds[b] = intervals[b][i];

        double delay[kMaximumLanes];
        for (int b = 0; b < count; ++b)
            delay[b] = delayInSamples (seconds[b] + swing * swingDirection[b], sampleRate, longestDelay[b]);

        int whole[kMaximumLanes];
        for (int b = 0; b < count; ++b)
        {
            const auto r = ringPositionBehind (writePosition[b], delay[b], length[b]);
            whole[b] = static_cast<int> (r);
            fraction[b] = static_cast<float> (r - whole[b]);
        }

        auto touches = 0;
        for (int b = 0; b < count; ++b)
        {
            for (int p = 0; p < 4; ++p)
                index[p][b] = ringIndex (whole[b], p - 1, length[b]);
            touches |= (index[2][b] == writePosition[b]) | (index[3][b] == writePosition[b]);
        }
        return touches != 0;
    }

    // The four points of every read, silence where a line holds nothing written since it was
    // cleared; withNewest counts the sample at the write position as written.
    void gatherPoints (bool withNewest)
    {
        for (int b = 0; b < count; ++b)
            gatherPoints (b, withNewest);
    }

    void gatherPoints (int b, bool withNewest)
    {
        const auto w = withNewest && written[b] < length[b] ? written[b] + 1 : written[b];
        const auto* line = memory[b];

        // Ages fall by one from point to point, except where the points pass the write position
        // (a delay of exactly one sample), so the oldest is the first or the last.
        if (ageAt (index[0][b], writePosition[b], length[b]) < w && ageAt (index[3][b], writePosition[b], length[b]) < w)
        {
            for (int p = 0; p < 4; ++p)
                points[p][b] = line[index[p][b]];
            return;
        }

        for (int p = 0; p < 4; ++p)
            points[p][b] = ageAt (index[p][b], writePosition[b], length[b]) < w ? line[index[p][b]] : 0.0f;
    }

    void interpolate()
    {
        for (int b = 0; b < count; ++b)
            interpolate (b);
    }

    // The inputs of bounces 1 onwards: the output of the bounce before, faded in Fade "Bounce",
    // through the bounce's damping filter.
    void filterInputs (float feedback, bool fadeEveryBounce, DampingResponse response)
    {
        float faded[kMaximumLanes];
        for (int b = 1; b < count; ++b)
            faded[b] = fadeEveryBounce ? output[b - 1] * feedback : output[b - 1];

        // The same half works in every lane, so each half is a loop of its own.
        switch (response.half)
        {
            case DampingResponse::Half::lowpass:
                for (int b = 1; b < count; ++b)
                    input[b] = filter[b].lowpass (faded[b], response.coefficient);
                break;
            case DampingResponse::Half::highpass:
                for (int b = 1; b < count; ++b)
                    input[b] = filter[b].highpass (faded[b], response.coefficient);
                break;
            case DampingResponse::Half::none:
                for (int b = 1; b < count; ++b)
                    input[b] = faded[b];
                break;
        }
    }

    // The inputs that are not finite numbers, counted across the bounces.
    int inputsNotFinite() const
    {
        auto notFinite = 0;
        for (int b = 0; b < count; ++b)
            notFinite += input[b] * 0.0f != 0.0f;
        return notFinite;
    }

    void write (int b)
    {
        memory[b][writePosition[b]] = input[b];
        written[b] = written[b] < length[b] ? written[b] + 1 : written[b];
    }

    void advance (int b)
    {
        writePosition[b] = writePosition[b] + 1 >= length[b] ? writePosition[b] + 1 - length[b] : writePosition[b] + 1;
    }

    void writeAndAdvanceAll()
    {
        for (int b = 0; b < count; ++b)
            write (b);
        for (int b = 0; b < count; ++b)
            advance (b);
    }

    void interpolate (int b)
    {
        output[b] = catmullRom (points[0][b], points[1][b], points[2][b], points[3][b], fraction[b]);
    }
};
} // namespace zentrove
