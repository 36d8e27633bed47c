#pragma once

#include "engine/bounce_delay_line.h"
#include "engine/damping_filter.h"

#include <emmintrin.h>

namespace zentrove
{
// One chain's bounces side by side over a block: what each bounce's line and filter holds, in
// arrays indexed by bounce. Where every delay is longer than a run of samples, the run goes
// bounce by bounce: each bounce's reads of the run with a lane per sample, then the filters with
// a lane per bounce (planRun, readRun, filterAndWriteRun). Elsewhere each step of a sample takes
// four bounces at a time in SSE2 lanes, a lane per bounce. Lanes do the same operations, in the
// same order and precision, as the scalar formulas that the remainders go through.
struct BounceLanes
{
    static constexpr int kMaximumLanes = 32;
    static constexpr int kMaximumRun = 64;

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
    int allHeard[kMaximumLanes] {};
    float output[kMaximumLanes] {};
    float input[kMaximumLanes] {};

    // Every bounce's delay in samples over the samples of a run.
    double runDelay[kMaximumLanes][kMaximumRun] {};
    double longestRunDelay[kMaximumLanes] {};
    // What the lane of bounce 0 reads in a run, whose input comes from the recirculation instead.
    float runZeros[kMaximumRun] {};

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

    // How many samples from the block's sample start (at most available, at most kMaximumRun) can
    // go as a run: every bounce's reads over the run before any of its writes. A read at the
    // run's j-th sample reaches back from its delay plus one to its delay minus two samples, so
    // it lies before the run's first write when the delay exceeds j + 2. 0 when the shortest
    // delay allows no run. Keeps the run's delays for readRun.
    int planRun (const float* const* intervals, const float* depth, const float* modulation, int start, int available)
    {
        auto shortest = static_cast<double> (kMaximumRun) + 2.0;
        for (int b = 0; b < count; ++b)
        {
            auto longest = 0.0;
            auto j = 0;
            auto shortestOfFour = _mm_set1_pd (shortest);
            auto longestOfFour = _mm_setzero_pd();
            for (; j + 4 <= available; j += 4)
                delaysOfFour (intervals[b] + start, depth + start, modulation + start, b, j, shortestOfFour, longestOfFour);

            alignas (16) double extremes[4];
            _mm_store_pd (extremes, shortestOfFour);
            _mm_store_pd (extremes + 2, longestOfFour);
            shortest = extremes[0] < extremes[1] ? extremes[0] : extremes[1];
            longest = extremes[2] > extremes[3] ? extremes[2] : extremes[3];

            for (; j < available; ++j)
            {
                const auto swing = depth[start + j] * modulation[start + j];
                const auto delay = delayInSamples (intervals[b][start + j] + swing * swingDirection[b], sampleRate, longestDelay[b]);
                runDelay[b][j] = delay;
                shortest = delay < shortest ? delay : shortest;
                longest = delay > longest ? delay : longest;
            }
            longestRunDelay[b] = longest;
        }

        const auto reach = static_cast<int> (shortest) - 2;
        return reach < available ? (reach > 0 ? reach : 0) : available;
    }

    // Bounce b's delays at the run's samples j to j + 3 into runDelay, and the shortest and the
    // longest so far: the seconds in lanes of floats, delayInSamples in two lanes of doubles each.
    void delaysOfFour (const float* interval, const float* depth, const float* modulation, int b, int j, __m128d& shortest, __m128d& longest)
    {
        const auto swing = _mm_mul_ps (_mm_loadu_ps (depth + j), _mm_loadu_ps (modulation + j));
        const auto seconds = _mm_add_ps (_mm_loadu_ps (interval + j), _mm_mul_ps (swing, _mm_set1_ps (swingDirection[b])));
        const auto one = _mm_set1_pd (1.0);
        const auto furthest = _mm_set1_pd (longestDelay[b]);
        const auto select = [] (__m128d mask, __m128d ifTrue, __m128d ifFalse) { return _mm_or_pd (_mm_and_pd (mask, ifTrue), _mm_andnot_pd (mask, ifFalse)); };

        for (int half = 0; half < 2; ++half)
        {
            const auto d = _mm_mul_pd (_mm_cvtps_pd (half == 0 ? seconds : _mm_movehl_ps (seconds, seconds)), _mm_set1_pd (sampleRate));
            const auto clamped = select (_mm_cmpge_pd (d, one), select (_mm_cmplt_pd (furthest, d), furthest, d), one);
            _mm_storeu_pd (runDelay[b] + j + 2 * half, clamped);
            shortest = _mm_min_pd (shortest, clamped);
            longest = _mm_max_pd (longest, clamped);
        }
    }

    // Bounce b's reads over a run of the given length into to, sample by sample as a read before
    // that sample's write, at the write position and written count the line will have then.
    // Four samples at a time go through lanes (a lane per sample) where every point of the run
    // was written since the line was cleared.
    void readRun (int b, int runLength, float* to) const
    {
        // The oldest point of a read lies less than its delay plus two samples back.
        const auto everyPointHeard = written[b] >= length[b] || longestRunDelay[b] + 2.0 <= static_cast<double> (written[b]) + 1.0;
        auto j = 0;
        if (everyPointHeard)
            for (; j + 4 <= runLength; j += 4)
                _mm_storeu_ps (to + j, readFour (b, j));

        for (; j < runLength; ++j)
            to[j] = readOne (b, j);
    }

    // The read of bounce b at the run's j-th sample, point by point.
    float readOne (int b, int j) const
    {
        const auto ringLength = length[b];
        const auto* line = memory[b];
        const auto ahead = writePosition[b] + j;
        const auto position = ahead >= ringLength ? ahead - ringLength : ahead;
        const auto r = ringPositionBehind (position, runDelay[b][j], ringLength);
        const auto whole = static_cast<int> (r);
        // Counting the sample at the write position, as a read before the write does.
        const auto w = written[b] + j + 1 < ringLength ? written[b] + j + 1 : ringLength;

        float p[4];
        for (int k = 0; k < 4; ++k)
        {
            const auto at = ringIndex (whole, k - 1, ringLength);
            p[k] = ageAt (at, position, ringLength) < w ? line[at] : 0.0f;
        }
        return catmullRom (p[0], p[1], p[2], p[3], static_cast<float> (r - whole));
    }

    // The reads of bounce b at the run's samples j to j + 3, all of whose points were written since
    // the line was cleared: the write positions in lanes of ints, the read positions in two lanes
    // of doubles each (the steps of ringPositionBehind), the fractions and the cubic in lanes of
    // floats. Where no read wraps around the ring, each sample's four points are one load, turned
    // into a lane per sample.
    __m128 readFour (int b, int j) const
    {
        const auto ringLength = _mm_set1_epi32 (length[b]);
        const auto ahead = _mm_add_epi32 (_mm_set1_epi32 (writePosition[b] + j), _mm_set_epi32 (3, 2, 1, 0));
        const auto position = _mm_sub_epi32 (ahead, _mm_andnot_si128 (_mm_cmplt_epi32 (ahead, ringLength), ringLength));
        const auto lengthAsDouble = _mm_set1_pd (length[b]);
        const auto zero = _mm_setzero_pd();

        __m128i wholes[2];
        __m128 fractions[2];
        for (int half = 0; half < 2; ++half)
        {
            const auto at = _mm_cvtepi32_pd (half == 0 ? position : _mm_unpackhi_epi64 (position, position));
            const auto behind = _mm_sub_pd (at, _mm_loadu_pd (runDelay[b] + j + 2 * half));
            const auto below = _mm_cmplt_pd (behind, zero);
            const auto r = _mm_or_pd (_mm_and_pd (below, _mm_add_pd (behind, lengthAsDouble)), _mm_andnot_pd (below, behind));
            wholes[half] = _mm_cvttpd_epi32 (r);
            fractions[half] = _mm_cvtpd_ps (_mm_sub_pd (r, _mm_cvtepi32_pd (wholes[half])));
        }
        const auto whole = _mm_unpacklo_epi64 (wholes[0], wholes[1]);
        const auto t = _mm_movelh_ps (fractions[0], fractions[1]);

        alignas (16) int first[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (first), whole);
        const auto* line = memory[b];

        // No point wraps when the first is at 1 or later and the last before the ring's end.
        const auto wraps = _mm_or_si128 (_mm_cmplt_epi32 (whole, _mm_set1_epi32 (1)),
                                         _mm_cmpgt_epi32 (whole, _mm_sub_epi32 (ringLength, _mm_set1_epi32 (3))));
        if (_mm_movemask_epi8 (wraps) == 0)
        {
            auto p0 = _mm_loadu_ps (line + first[0] - 1);
            auto p1 = _mm_loadu_ps (line + first[1] - 1);
            auto p2 = _mm_loadu_ps (line + first[2] - 1);
            auto p3 = _mm_loadu_ps (line + first[3] - 1);
            _MM_TRANSPOSE4_PS (p0, p1, p2, p3);
            return catmullRomOfFour (p0, p1, p2, p3, t);
        }

        float p[4][4];
        for (int lane = 0; lane < 4; ++lane)
            for (int k = 0; k < 4; ++k)
                p[k][lane] = line[ringIndex (first[lane], k - 1, length[b])];
        return catmullRomOfFour (_mm_loadu_ps (p[0]), _mm_loadu_ps (p[1]), _mm_loadu_ps (p[2]), _mm_loadu_ps (p[3]), t);
    }

    // Where every bounce reads at sample i; true when one of the reads touches the sample its line
    // takes now (a delay of two samples or less), so that the reads must wait for the writes.
    bool findReads (const float* const* intervals, int i, float swing)
    {
        int whole[kMaximumLanes];
        const auto groups = count / 4 * 4;
        for (int b = 0; b < groups; b += 4)
            findReadsOfFour (_mm_set_ps (intervals[b + 3][i], intervals[b + 2][i], intervals[b + 1][i], intervals[b][i]), swing, b, whole + b);

        for (int b = groups; b < count; ++b)
        {
            const auto delay = delayInSamples (intervals[b][i] + swing * swingDirection[b], sampleRate, longestDelay[b]);
            const auto r = ringPositionBehind (writePosition[b], delay, length[b]);
            whole[b] = static_cast<int> (r);
            fraction[b] = static_cast<float> (r - whole[b]);
        }

        auto touches = 0;
        for (int b = 0; b < groups; b += 4)
            touches |= indicesOfFour (b, whole + b);

        for (int b = groups; b < count; ++b)
        {
            for (int p = 0; p < 4; ++p)
                index[p][b] = ringIndex (whole[b], p - 1, length[b]);
            touches |= (index[2][b] == writePosition[b]) | (index[3][b] == writePosition[b]);
            const auto w = written[b] < length[b] ? written[b] + 1 : written[b];
            allHeard[b] = ageAt (index[0][b], writePosition[b], length[b]) < w && ageAt (index[3][b], writePosition[b], length[b]) < w ? -1 : 0;
        }
        return touches != 0;
    }

    // The four interpolation points of bounces b to b + 3 in lanes of ints, as ringIndex gives
    // them, whether all four were written since the line was cleared (counting the sample at the
    // write position), and whether a read touches the write position.
    bool indicesOfFour (int b, const int* whole)
    {
        const auto load = [] (const int* from) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from)); };
        const auto ringLength = load (length + b);
        const auto position = load (writePosition + b);
        const auto start = load (whole);
        const auto zero = _mm_setzero_si128();
        const auto wrapped = [&] (__m128i moved)
        {
            const auto below = _mm_and_si128 (_mm_cmplt_epi32 (moved, zero), ringLength);
            const auto beyond = _mm_andnot_si128 (_mm_cmplt_epi32 (moved, ringLength), ringLength);
            return _mm_sub_epi32 (_mm_add_epi32 (moved, below), beyond);
        };
        const auto ageOf = [&] (__m128i at)
        {
            const auto age = _mm_sub_epi32 (position, at);
            return _mm_add_epi32 (age, _mm_and_si128 (_mm_cmplt_epi32 (age, zero), ringLength));
        };

        __m128i points[4];
        for (int p = 0; p < 4; ++p)
        {
            points[p] = wrapped (_mm_add_epi32 (start, _mm_set1_epi32 (p - 1)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (index[p] + b), points[p]);
        }

        const auto counted = load (written + b);
        const auto withNewest = _mm_sub_epi32 (counted, _mm_cmplt_epi32 (counted, ringLength));
        const auto heard = _mm_and_si128 (_mm_cmplt_epi32 (ageOf (points[0]), withNewest), _mm_cmplt_epi32 (ageOf (points[3]), withNewest));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (allHeard + b), heard);

        const auto touching = _mm_or_si128 (_mm_cmpeq_epi32 (points[2], position), _mm_cmpeq_epi32 (points[3], position));
        return _mm_movemask_epi8 (touching) != 0;
    }

    // The read positions of bounces b to b + 3 in two lanes of doubles each: the same steps as
    // delayInSamples and ringPositionBehind, lane by lane.
    void findReadsOfFour (__m128 seconds, float swing, int b, int* whole)
    {
        const auto delaySeconds = _mm_add_ps (seconds, _mm_mul_ps (_mm_set1_ps (swing), _mm_loadu_ps (swingDirection + b)));
        const auto one = _mm_set1_pd (1.0);
        const auto zero = _mm_setzero_pd();
        const auto rate = _mm_set1_pd (sampleRate);
        const auto select = [] (__m128d mask, __m128d ifTrue, __m128d ifFalse) { return _mm_or_pd (_mm_and_pd (mask, ifTrue), _mm_andnot_pd (mask, ifFalse)); };

        __m128i wholes[2];
        __m128 fractions[2];
        for (int half = 0; half < 2; ++half)
        {
            const auto lanes = b + 2 * half;
            const auto d = _mm_mul_pd (_mm_cvtps_pd (half == 0 ? delaySeconds : _mm_movehl_ps (delaySeconds, delaySeconds)), rate);
            const auto longest = _mm_loadu_pd (longestDelay + lanes);
            const auto clamped = select (_mm_cmpge_pd (d, one), select (_mm_cmplt_pd (longest, d), longest, d), one);
            const auto behind = _mm_sub_pd (_mm_set_pd (writePosition[lanes + 1], writePosition[lanes]), clamped);
            const auto ringLength = _mm_set_pd (length[lanes + 1], length[lanes]);
            const auto r = select (_mm_cmplt_pd (behind, zero), _mm_add_pd (behind, ringLength), behind);
            wholes[half] = _mm_cvttpd_epi32 (r);
            fractions[half] = _mm_cvtpd_ps (_mm_sub_pd (r, _mm_cvtepi32_pd (wholes[half])));
        }

        _mm_storeu_si128 (reinterpret_cast<__m128i*> (whole), _mm_unpacklo_epi64 (wholes[0], wholes[1]));
        _mm_storeu_ps (fraction + b, _mm_movelh_ps (fractions[0], fractions[1]));
    }

    // Every bounce reads, then takes its input: the output of the bounce before, faded in Fade
    // "Bounce", through its damping filter; bounce 0 takes firstInput. Bounces go four at a time
    // into lanes of floats (a lane per bounce), the rest one by one.
    void readAndFilter (float firstInput, float feedback, bool fadeEveryBounce, DampingResponse response)
    {
        const auto groups = count / 4 * 4;
        auto previous = _mm_setzero_ps();
        for (int b = 0; b < groups; b += 4)
        {
            // Straight into registers: through memory, four narrow stores and one wide load stall.
            const auto a = pointsOf (b, true);
            const auto c = pointsOf (b + 1, true);
            const auto e = pointsOf (b + 2, true);
            const auto g = pointsOf (b + 3, true);
            const auto y = catmullRomOfFour (_mm_set_ps (g.p[0], e.p[0], c.p[0], a.p[0]),
                                             _mm_set_ps (g.p[1], e.p[1], c.p[1], a.p[1]),
                                             _mm_set_ps (g.p[2], e.p[2], c.p[2], a.p[2]),
                                             _mm_set_ps (g.p[3], e.p[3], c.p[3], a.p[3]),
                                             _mm_loadu_ps (fraction + b));
            _mm_storeu_ps (output + b, y);

            // Each lane takes the output of the bounce before it: bounce b - 1 to b + 2.
            auto before = _mm_castsi128_ps (_mm_or_si128 (_mm_slli_si128 (_mm_castps_si128 (y), 4), _mm_srli_si128 (_mm_castps_si128 (previous), 12)));
            if (fadeEveryBounce)
                before = _mm_mul_ps (before, _mm_set1_ps (feedback));

            auto x = filterOfFour (b, before, response);
            if (b == 0)
                x = _mm_move_ss (x, _mm_set_ss (firstInput));
            _mm_storeu_ps (input + b, x);
            previous = y;
        }

        for (int b = groups; b < count; ++b)
        {
            const auto at = pointsOf (b, true);
            output[b] = catmullRom (at.p[0], at.p[1], at.p[2], at.p[3], fraction[b]);
            input[b] = b == 0 ? firstInput : filter[b].processFrame (fadeEveryBounce ? output[b - 1] * feedback : output[b - 1], response);
        }
    }

    // The filters of bounces b to b + 3 in four lanes, step for step as DampingFilter does; the
    // filter of bounce 0 serves only the recirculation, so its lane keeps its state.
    __m128 filterOfFour (int b, __m128 in, DampingResponse response)
    {
        if (response.half == DampingResponse::Half::none)
            return in;

        FourFilters four (filter + b);
        const auto x = four.step (in, response, b == 0);
        four.storeTo (filter + b);
        return x;
    }

    // The states of four bounces' filters in lanes of floats.
    struct FourFilters
    {
        __m128 lowpass;
        __m128 highpass;

        explicit FourFilters (const DampingFilter* states)
        {
            static_assert (sizeof (DampingFilter) == 2 * sizeof (float), "the lanes read the filters' states as pairs of floats");
            const auto* pairs = reinterpret_cast<const float*> (states);
            const auto first = _mm_loadu_ps (pairs);
            const auto second = _mm_loadu_ps (pairs + 4);
            lowpass = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
            highpass = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
        }

        void storeTo (DampingFilter* states) const
        {
            auto* pairs = reinterpret_cast<float*> (states);
            _mm_storeu_ps (pairs, _mm_unpacklo_ps (lowpass, highpass));
            _mm_storeu_ps (pairs + 4, _mm_unpackhi_ps (lowpass, highpass));
        }

        // DampingFilter::processFrame in each lane; keepFirst leaves the first lane's state.
        __m128 step (__m128 in, DampingResponse response, bool keepFirst)
        {
            const auto coefficient = _mm_set1_ps (response.coefficient);
            const auto onePole = [&] (__m128 state)
            {
                const auto next = _mm_add_ps (state, _mm_mul_ps (_mm_sub_ps (in, state), coefficient));
                return keepFirst ? _mm_move_ss (next, state) : next;
            };

            switch (response.half)
            {
                case DampingResponse::Half::lowpass:
                    lowpass = onePole (lowpass);
                    return lowpass;
                case DampingResponse::Half::highpass:
                    highpass = onePole (highpass);
                    return _mm_sub_ps (in, highpass);
                case DampingResponse::Half::none: break;
            }
            return in;
        }
    };

    // The inputs of bounces 1 and on over a run of the given length, written into their lines at
    // the run's write positions: bounce b takes from[b - 1] (the block outputs from the run's first
    // sample; all 32 exist), faded in Fade "Bounce" by feedback, through its filter at responses.
    // Four bounces go in lanes (a lane per bounce; lanes beyond the bounce count and the lane of
    // bounce 0 are computed but neither written nor kept), four samples at a time turned from
    // rows of samples into lanes of bounces and back. Returns how many inputs were not finite.
    int filterAndWriteRun (const float* const* from, const float* feedback, bool fadeEveryBounce, const DampingResponse* responses, int runLength)
    {
        auto notFinite = 0;
        for (int g = 0; g < count; g += 4)
        {
            FourFilters four (filter + g);
            const auto firstLane = g == 0 ? 1 : 0;
            const auto lanes = count - g < 4 ? count - g : 4;
            const auto* zeros = runZeros;
            const auto row = [&] (int lane) { return g + lane == 0 ? zeros : from[g + lane - 1]; };

            auto j = 0;
            for (; j + 4 <= runLength; j += 4)
            {
                __m128 x[4] = { _mm_loadu_ps (row (0) + j), _mm_loadu_ps (row (1) + j), _mm_loadu_ps (row (2) + j), _mm_loadu_ps (row (3) + j) };
                _MM_TRANSPOSE4_PS (x[0], x[1], x[2], x[3]);
                for (int k = 0; k < 4; ++k)
                {
                    const auto before = fadeEveryBounce ? _mm_mul_ps (x[k], _mm_set1_ps (feedback[j + k])) : x[k];
                    x[k] = four.step (before, responses[j + k], g == 0);
                }
                _MM_TRANSPOSE4_PS (x[0], x[1], x[2], x[3]);

                for (int lane = firstLane; lane < lanes; ++lane)
                {
                    notFinite += _mm_movemask_ps (_mm_cmpneq_ps (_mm_mul_ps (x[lane], _mm_setzero_ps()), _mm_setzero_ps())) != 0;
                    writeFour (g + lane, j, x[lane]);
                }
            }

            four.storeTo (filter + g);
            for (int lane = firstLane; lane < lanes; ++lane)
            {
                const auto b = g + lane;
                for (int k = j; k < runLength; ++k)
                {
                    const auto before = from[b - 1][k];
                    const auto x = filter[b].processFrame (fadeEveryBounce ? before * feedback[k] : before, responses[k]);
                    notFinite += x * 0.0f != 0.0f;
                    writeAt (b, k, x);
                }
            }
        }
        return notFinite;
    }

    // Bounce b's input at the run's j-th sample into its line.
    void writeAt (int b, int j, float x)
    {
        const auto ahead = writePosition[b] + j;
        memory[b][ahead >= length[b] ? ahead - length[b] : ahead] = x;
    }

    // Bounce b's inputs at the run's samples j to j + 3 into its line.
    void writeFour (int b, int j, __m128 x)
    {
        const auto ahead = writePosition[b] + j;
        if (ahead + 4 <= length[b])
        {
            _mm_storeu_ps (memory[b] + ahead, x);
            return;
        }

        alignas (16) float inputs[4];
        _mm_store_ps (inputs, x);
        for (int k = 0; k < 4; ++k)
            writeAt (b, j + k, inputs[k]);
    }

    // Moves every line on past a run: its write position, and its count of samples written.
    void advanceRun (int runLength)
    {
        for (int b = 0; b < count; ++b)
        {
            const auto ahead = writePosition[b] + runLength;
            writePosition[b] = ahead >= length[b] ? ahead - length[b] : ahead;
            written[b] = length[b] - written[b] > runLength ? written[b] + runLength : length[b];
        }
    }

    // catmullRom in four lanes, step for step.
    static __m128 catmullRomOfFour (__m128 p0, __m128 p1, __m128 p2, __m128 p3, __m128 t)
    {
        const auto half = _mm_set1_ps (0.5f);
        const auto c3 = _mm_add_ps (_mm_mul_ps (half, _mm_sub_ps (p3, p0)), _mm_mul_ps (_mm_set1_ps (1.5f), _mm_sub_ps (p1, p2)));
        const auto c2 = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (p0, _mm_mul_ps (_mm_set1_ps (2.5f), p1)), _mm_mul_ps (_mm_set1_ps (2.0f), p2)), _mm_mul_ps (half, p3));
        const auto c1 = _mm_mul_ps (half, _mm_sub_ps (p2, p0));
        return _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (c3, t), c2), t), c1), t), p1);
    }

    struct Points
    {
        float p[4];
    };

    // The points of bounce b's read before (withNewest) or after the sample at its write position
    // is written; allHeard holds the answer for the first case.
    Points pointsOf (int b, bool withNewest) const
    {
        const auto w = withNewest && written[b] < length[b] ? written[b] + 1 : written[b];
        const auto* line = memory[b];

        // Ages fall by one from point to point, except where the points pass the write position
        // (a delay of exactly one sample), so the oldest is the first or the last.
        if (withNewest ? allHeard[b] != 0 : ageAt (index[0][b], writePosition[b], length[b]) < w && ageAt (index[3][b], writePosition[b], length[b]) < w)
        {
            return { { line[index[0][b]], line[index[1][b]], line[index[2][b]], line[index[3][b]] } };
        }

        Points heard {};
        for (int p = 0; p < 4; ++p)
            heard.p[p] = ageAt (index[p][b], writePosition[b], length[b]) < w ? line[index[p][b]] : 0.0f;
        return heard;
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
            memory[b][writePosition[b]] = input[b];

        // The counts and write positions of four bounces at a time in lanes of ints, as write and
        // advance move them, the rest one by one.
        const auto groups = count / 4 * 4;
        for (int b = 0; b < groups; b += 4)
        {
            auto* counts = reinterpret_cast<__m128i*> (written + b);
            auto* positions = reinterpret_cast<__m128i*> (writePosition + b);
            const auto ringLength = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (length + b));
            const auto counted = _mm_loadu_si128 (counts);
            _mm_storeu_si128 (counts, _mm_sub_epi32 (counted, _mm_cmplt_epi32 (counted, ringLength)));
            const auto next = _mm_add_epi32 (_mm_loadu_si128 (positions), _mm_set1_epi32 (1));
            _mm_storeu_si128 (positions, _mm_sub_epi32 (next, _mm_andnot_si128 (_mm_cmplt_epi32 (next, ringLength), ringLength)));
        }

        for (int b = groups; b < count; ++b)
        {
            written[b] = written[b] < length[b] ? written[b] + 1 : written[b];
            advance (b);
        }
    }

    // Writes bounce b's input and reads it back, in the one bounce's fixed order: the write first.
    void writeThenRead (int b)
    {
        write (b);
        const auto at = pointsOf (b, false);
        output[b] = catmullRom (at.p[0], at.p[1], at.p[2], at.p[3], fraction[b]);
        advance (b);
    }
};
} // namespace zentrove
