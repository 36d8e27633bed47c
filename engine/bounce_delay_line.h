#pragma once

namespace zentrove
{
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
    void clear();

    // Writes input, then returns the sample delaySeconds behind it; 0 without memory.
    float process (float input, float delaySeconds);

    // The sample at index, or silence when it was not written since the line was cleared.
    // Called after the newest sample was written and before the write position moves on.
    float heardAt (int index) const;
};
} // namespace zentrove
