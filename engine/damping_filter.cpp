/*
 * Turns a signed amount into a one-pole coefficient, caching one cutoff for each sign. prepare has
 * to run first: omega starts at zero, which would make both coefficients zero.
 */
#include "engine/damping_filter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace zentrove
{
void DampingCoefficients::prepare (float sampleRate)
{
    omega = static_cast<float> (juce::MathConstants<double>::twoPi / static_cast<double> (sampleRate));
    // Computed cutoffs start at 20 Hz, so -1 cannot match one and forces a recompute.
    lowpassCutoff = -1.0f;
    highpassCutoff = -1.0f;
}

DampingResponse DampingCoefficients::responseTo (float amount)
{
    const auto a = juce::jlimit (-1.0f, 1.0f, amount);

    if (a > 0.0f)
    {
        // 20 Hz just above zero up to 2 kHz at full amount.
        const auto cutoff = 1980.0f * (a * a * a) + 20.0f;
        if (cutoff != highpassCutoff)
        {
            highpassCutoff = cutoff;
            // At 48 kHz a 2 kHz cutoff gives 1 - exp(-0.262), about 0.23.
            highpassCoefficient = 1.0f - std::exp (-cutoff * omega);
        }
        return { DampingResponse::Half::highpass, highpassCoefficient };
    }

    if (a < 0.0f)
    {
        // 20 Hz at full amount, approaching 20 kHz as the amount approaches zero.
        const auto rise = a + 1.0f;
        // An amount of -0.5 gives 0.25 * 19980 + 20 = 5015 Hz.
        const auto cutoff = rise * rise * 19980.0f + 20.0f;
        if (cutoff != lowpassCutoff)
        {
            lowpassCutoff = cutoff;
            lowpassCoefficient = 1.0f - std::exp (-cutoff * omega);
        }
        return { DampingResponse::Half::lowpass, lowpassCoefficient };
    }

    return {};
}
} // namespace zentrove
