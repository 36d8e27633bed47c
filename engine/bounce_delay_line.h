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

// The read a delay behind the sample at the write position of a ring of the given length.
inline ReadPosition readPositionBehind (int writePosition, double delay, int length)
{
    const auto behind = writePosition - delay;
    const auto r = behind < 0.0 ? behind + length : behind;

    const auto whole = static_cast<int> (r);
    const auto t = static_cast<float> (r - whole);
    // A read position a hair below 0 can round up to length itself when length is added.
    const auto j = whole >= length ? whole - length : whole;

    return { j - 1 < 0 ? j - 1 + length : j - 1,
             j,
             j + 1 >= length ? j + 1 - length : j + 1,
             j + 2 >= length ? j + 2 - length : j + 2,
             t };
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

    // Writes input, then returns the sample delaySeconds behind it; 0 without memory.
    float process (float input, float delaySeconds)
    {
        if (memory == nullptr)
            return 0.0f;

        write (input);
        const auto output = read (readPosition (delaySeconds), samplesWritten);
        advance();
        return output;
    }

    // The read delaySeconds behind the sample at the write position: at least one sample
    // behind it and at most the longest delay.
    ReadPosition readPosition (float delaySeconds) const
    {
        return readPositionBehind (writePosition, delayInSamples (delaySeconds, sampleRate, maxDelaySamples), length);
    }

    // Whether a read touches the sample at the write position (delays of two samples and less),
    // so that it must wait until that sample is written.
    bool readsWritePosition (const ReadPosition& at) const { return at.i2 == writePosition || at.i3 == writePosition; }

    // The count of samples written since the clear once the sample at the write position is in.
    int writtenWithNewest() const { return samplesWritten < length ? samplesWritten + 1 : length; }

    void write (float input)
    {
        memory[writePosition] = input;
        samplesWritten = writtenWithNewest();
    }

    // The interpolated read at a position, where written samples have been written since the
    // clear, the one at the write position included.
    float read (const ReadPosition& at, int written) const
    {
        // Ages fall by one from point to point, except where the points pass the write position
        // (a delay of exactly one sample), so the oldest is the first or the last.
        if (ageOf (at.i0) < written && ageOf (at.i3) < written)
            return catmullRom (memory[at.i0], memory[at.i1], memory[at.i2], memory[at.i3], at.t);

        return catmullRom (heardAt (at.i0, written), heardAt (at.i1, written), heardAt (at.i2, written), heardAt (at.i3, written), at.t);
    }

    void advance() { writePosition = writePosition + 1 >= length ? writePosition + 1 - length : writePosition + 1; }

    // How many samples before the one at the write position this index was written.
    int ageOf (int index) const { return ageAt (index, writePosition, length); }

    // The sample at index, or silence when it was not written since the line was cleared.
    float heardAt (int index, int written) const { return ageOf (index) < written ? memory[index] : 0.0f; }
};
} // namespace zentrove
