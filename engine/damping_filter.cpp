#include "engine/damping_filter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace zentrove
{
void DampingFilter::prepare (float sampleRate)
{
    const auto omega = static_cast<float> (juce::MathConstants<double>::twoPi / static_cast<double> (sampleRate));
    lowpassOmega = omega;
    highpassOmega = omega;
    lowpassCutoff = -1.0f;
    highpassCutoff = -1.0f;
}

void DampingFilter::reset()
{
    lowpassState = 0.0f;
    highpassState = 0.0f;
}

float DampingFilter::processFrame (float input, float amount)
{
    const auto a = juce::jlimit (-1.0f, 1.0f, amount);

    if (a > 0.0f)
    {
        // 20 Hz just above zero up to 2 kHz at full amount.
        const auto cutoff = 1980.0f * (a * a * a) + 20.0f;
        if (cutoff != highpassCutoff)
        {
            highpassCutoff = cutoff;
            highpassCoefficient = 1.0f - std::exp (-cutoff * highpassOmega);
        }

        highpassState = highpassState + (input - highpassState) * highpassCoefficient;
        return input - highpassState;
    }

    if (a < 0.0f)
    {
        // 20 Hz at full amount, approaching 20 kHz as the amount approaches zero.
        const auto rise = a + 1.0f;
        const auto cutoff = rise * rise * 19980.0f + 20.0f;
        if (cutoff != lowpassCutoff)
        {
            lowpassCutoff = cutoff;
            lowpassCoefficient = 1.0f - std::exp (-cutoff * lowpassOmega);
        }

        lowpassState = lowpassState + (input - lowpassState) * lowpassCoefficient;
        return lowpassState;
    }

    return input;
}
} // namespace zentrove
