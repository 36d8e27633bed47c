#pragma once

namespace zentrove
{
// Which half of the bipolar filter works at a sample, and its one-pole coefficient.
struct DampingResponse
{
    enum class Half
    {
        none,
        lowpass,
        highpass
    };

    Half half = Half::none;
    float coefficient = 0.0f;
};

// Turns a damping amount into the filters' response. Every filter of the engine shares the amount
// and the sample rate, so one cache serves them all: the exponential is taken only when a half's
// cutoff changes.
struct DampingCoefficients
{
    float lowpassCoefficient = 0.0f;
    float lowpassCutoff = -1.0f;
    float highpassCoefficient = 0.0f;
    float highpassCutoff = -1.0f;
    float omega = 0.0f;

    // Forgets the cached cutoffs, so the next amount recomputes each coefficient for this rate.
    void prepare (float sampleRate);

    // A negative amount low-passes, a positive one high-passes, zero passes; clamped to -1..1.
    DampingResponse responseTo (float amount);
};

// The state of one bipolar tone filter. Each half keeps its own, so switching the sign of the
// amount lets the other half resume where it left off.
struct DampingFilter
{
    float lowpassState = 0.0f;
    float highpassState = 0.0f;

    void reset()
    {
        lowpassState = 0.0f;
        highpassState = 0.0f;
    }

    float processFrame (float input, DampingResponse response)
    {
        switch (response.half)
        {
            case DampingResponse::Half::lowpass: return lowpass (input, response.coefficient);
            case DampingResponse::Half::highpass: return highpass (input, response.coefficient);
            case DampingResponse::Half::none: break;
        }

        return input;
    }

    float lowpass (float input, float coefficient)
    {
        lowpassState = lowpassState + (input - lowpassState) * coefficient;
        return lowpassState;
    }

    // A one-pole low-pass subtracted from its input.
    float highpass (float input, float coefficient)
    {
        highpassState = highpassState + (input - highpassState) * coefficient;
        return input - highpassState;
    }
};
} // namespace zentrove
