#pragma once

namespace zentrove
{
// A bipolar tone filter: a one-pole low-pass for negative amounts, a one-pole high-pass for
// positive ones, and no filtering at zero. Each half keeps its own state and cached cutoff,
// so switching the sign of the amount lets the other half resume where it left off.
struct DampingFilter
{
    float lowpassState = 0.0f;
    float lowpassCoefficient = 0.0f;
    float lowpassCutoff = -1.0f;
    float lowpassOmega = 0.0f;
    float highpassState = 0.0f;
    float highpassCoefficient = 0.0f;
    float highpassCutoff = -1.0f;
    float highpassOmega = 0.0f;

    // Forgets the cached cutoffs, so the next sample recomputes each coefficient for this rate.
    void prepare (float sampleRate);
    void reset();

    float processFrame (float input, float amount);
};
} // namespace zentrove
