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

    // slice holds sliceLength samples (at least 4), or is null when no memory could be had.
    void prepare (float* slice, int sliceLength, double rate);
    void clear();

    // Writes input, then returns the sample delaySeconds behind it; 0 without memory.
    float process (float input, float delaySeconds);
};
} // namespace zentrove
