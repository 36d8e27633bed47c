#include "engine/parameter_smoother.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace zentrove
{
void ParameterSmoother::prepare (float samplesPerCycle)
{
    coefficient = static_cast<float> (1.0 - std::exp (-juce::MathConstants<double>::twoPi / static_cast<double> (samplesPerCycle)));
}

void ParameterSmoother::armJump()
{
    resetMarker = 0;
}

void ParameterSmoother::render (float target, float* output, int numSamples)
{
    if (resetMarker != -1)
    {
        current = target;
        resetMarker = -1;
    }

    // Decided once per block: a block that starts unequal is smoothed to its end.
    if (current == target)
    {
        std::fill (output, output + numSamples, target);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto next = current + (target - current) * coefficient;
        // Close to the target the step rounds away in single precision: arrive instead of
        // stopping short of it for good.
        current = next == current ? target : next;
        output[i] = current;
    }
}
} // namespace zentrove
