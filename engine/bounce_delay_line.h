#pragma once

namespace zentrove
{
// The Catmull-Rom cubic through p0..p3 at t (0 at p1, 1 at p2), in Horner form.
inline float catmullRom (float p0, float p1, float p2, float p3, float t)
{
    const auto c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
    const auto c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const auto c1 = 0.5f * (p2 - p0);
    return ((c3 * t + c2) * t + c1) * t + p1;
}

// Where a read falls in a line's ring: the four interpolation points, oldest first, and the
// fraction between the middle two.
struct ReadPosition
{
    int i0;
    int i1;
    int i2;
    int i3;
    float t;
};

// A delay in seconds as a distance in samples: at least one sample, at most the longest delay.
inline double delayInSamples (float seconds, double sampleRate, double longestDelay)
{
    const auto d = static_cast<double> (seconds) * sampleRate;
    // Tested this way round so that a delay that is not a number also reads one sample back.
    return d >= 1.0 ? (longestDelay < d ? longestDelay : d) : 1.0;
}

// The position a delay behind the write position in a ring of the given length, 0 to length.
inline double ringPositionBehind (int writePosition, double delay, int length)
{
    const auto behind = writePosition - delay;
    return behind < 0.0 ? behind + length : behind;
}

// An index moved by offset (-1 to 2) and wrapped into the ring. A read position a hair below 0
// can round up to length itself when length is added, so index may be length too.
inline int ringIndex (int index, int offset, int length)
{
    const auto moved = index + offset;
    return moved < 0 ? moved + length : (moved >= length ? moved - length : moved);
}

// The read a delay behind the sample at the write position of a ring of the given length.
inline ReadPosition readPositionBehind (int writePosition, double delay, int length)
{
    const auto r = ringPositionBehind (writePosition, delay, length);
    const auto whole = static_cast<int> (r);
    return { ringIndex (whole, -1, length), ringIndex (whole, 0, length), ringIndex (whole, 1, length), ringIndex (whole, 2, length),
             static_cast<float> (r - whole) };
}

// How many samples before the one at the write position the sample at index was written.
inline int ageAt (int index, int writePosition, int length)
{
    return writePosition >= index ? writePosition - index : writePosition - index + length;
}

// One bounce's delay line: a ring inside its channel's delay memory, read back with a
// modulated, fractional delay through a Catmull-Rom cubic.
struct BounceDelayLine
{
    float* memory = nullptr;
    int length = 0;
    int writePosition = 0;
    double sampleRate = 0.0;
    int maxDelaySamples = 0;
    // Samples written since the line was last cleared, up to its length. What lies further
    // back reads as silence, so clearing costs nothing whatever the line's length.
    int samplesWritten = 0;

    // slice holds sliceLength samples (at least 4), or is null when no memory could be had.
    void prepare (float* slice, int sliceLength, double rate);
    // Silences the line; the write position stays.
    void clear() { samplesWritten = 0; }

    // One sample of the line on its own: writes input, then returns the sample delaySeconds
    // behind it; 0 without memory. The engine runs the same steps for all bounces side by side.
    float process (float input, float delaySeconds)
    {
        if (memory == nullptr)
            return 0.0f;

        memory[writePosition] = input;
        if (samplesWritten < length)
            ++samplesWritten;

        const auto at = readPositionBehind (writePosition, delayInSamples (delaySeconds, sampleRate, maxDelaySamples), length);
        const auto heard = [this] (int index)
        { return ageAt (index, writePosition, length) < samplesWritten ? memory[index] : 0.0f; };
        const auto output = catmullRom (heard (at.i0), heard (at.i1), heard (at.i2), heard (at.i3), at.t);

        writePosition = writePosition + 1 >= length ? writePosition + 1 - length : writePosition + 1;
        return output;
    }
};
} // namespace zentrove
