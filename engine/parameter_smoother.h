#pragma once

namespace zentrove
{
// A one-pole smoother that renders a block of values toward a target.
struct ParameterSmoother
{
    float coefficient = 0.0f;
    float current = 0.0f;
    // -1 smooths on from current; any other value jumps to the target at the next render.
    int resetMarker = -1;

    // Sets the coefficient of a one-pole whose cutoff period lasts this many samples.
    void prepare (float samplesPerCycle);
    void armJump();

    void render (float target, float* output, int numSamples);
};
} // namespace zentrove
