#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

namespace veilcast::testing
{
// The harmonic law, in double precision: the gap of each of n bounces for a round of the
// given seconds, in mode Down (shrinking) or Up (growing).
inline std::vector<double> harmonicGaps (int bounceCount, bool down, double roundSeconds)
{
    std::vector<double> gaps;
    auto total = 0.0;
    for (int b = 0; b < bounceCount; ++b)
    {
        gaps.push_back (1.0 / (down ? b + 1 : bounceCount + 1 - b));
        total += gaps.back();
    }

    for (auto& gap : gaps)
        gap *= roundSeconds / total;
    return gaps;
}

// Where each bounce of the first round lands, in samples after the input.
inline std::vector<double> landingSamples (const std::vector<double>& gaps, double sampleRate)
{
    std::vector<double> arrivals;
    auto arrival = 0.0;
    for (const auto gap : gaps)
        arrivals.push_back (arrival += gap * sampleRate);
    return arrivals;
}

// The landing of each of n bounces in mode Down, in samples after the input, from the gaps
// as the signal path computes them in single precision.
inline std::vector<double> landingsInSinglePrecision (int bounceCount, float timeSeconds, double sampleRate)
{
    auto sum = 0.0f;
    for (int i = 0; i < bounceCount; ++i)
        sum += 1.0f / static_cast<float> (i + 1);

    const auto unit = (1.0f / sum) * timeSeconds;
    std::vector<double> landings;
    auto landing = 0.0;
    for (int b = 0; b < bounceCount; ++b)
        landings.push_back (landing += static_cast<double> (unit / static_cast<float> (b + 1)) * sampleRate);
    return landings;
}

// Where an echo's energy is centred: for the interpolated echo of an impulse, its delay.
inline double echoCentre (const juce::AudioBuffer<float>& buffer, int channel, double around, int halfWidth)
{
    auto weighted = 0.0;
    auto sum = 0.0;
    const auto middle = static_cast<int> (std::lround (around));
    for (auto i = middle - halfWidth; i <= middle + halfWidth; ++i)
    {
        const auto sample = static_cast<double> (buffer.getSample (channel, i));
        weighted += sample * i;
        sum += sample;
    }
    return weighted / sum;
}

// An echo's level (the sum of the samples around it, which interpolation keeps) and the
// sample where its largest magnitude lies.
struct Echo
{
    double sum = 0.0;
    int peak = -1;
};

inline Echo echoAround (const juce::AudioBuffer<float>& buffer, int channel, double centre, int halfWidth)
{
    Echo echo;
    const auto middle = static_cast<int> (std::lround (centre));
    auto largest = -1.0f;

    for (auto i = juce::jmax (0, middle - halfWidth); i <= juce::jmin (buffer.getNumSamples() - 1, middle + halfWidth); ++i)
    {
        const auto sample = buffer.getSample (channel, i);
        echo.sum += static_cast<double> (sample);
        if (std::abs (sample) > largest)
        {
            largest = std::abs (sample);
            echo.peak = i;
        }
    }

    return echo;
}

// The largest magnitude of a channel outside the given windows: what sounds between echoes.
inline float loudestOutside (const juce::AudioBuffer<float>& buffer, int channel, const std::vector<double>& centres, int halfWidth)
{
    std::vector<bool> inside (static_cast<size_t> (buffer.getNumSamples()), false);
    for (const auto centre : centres)
    {
        const auto middle = static_cast<int> (std::lround (centre));
        for (auto i = juce::jmax (0, middle - halfWidth); i <= juce::jmin (buffer.getNumSamples() - 1, middle + halfWidth); ++i)
            inside[static_cast<size_t> (i)] = true;
    }

    auto loudest = 0.0f;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (! inside[static_cast<size_t> (i)])
            loudest = juce::jmax (loudest, std::abs (buffer.getSample (channel, i)));
    return loudest;
}
} // namespace veilcast::testing
