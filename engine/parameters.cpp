/*
 * Builds JUCE float and integer parameters, giving each its value-to-text function and, for float
 * ones, the curve between the normalised 0 to 1 position and the real value. Both create functions
 * look up the text function by unit; the float one also picks a map and its inverse by mapping.
 * The text and curve functions keep no state, so their results depend on their arguments alone.
 */
#include "engine/parameters.h"

#include <cmath>

namespace zentrove
{
namespace
{
    // Fixed notation with exactly the given decimals, whatever the locale.
    juce::String fixed (float value, int decimals)
    {
        return juce::String (value, decimals);
    }

    juce::String signedMagnitude (float value, const char* unitSuffix)
    {
        // The digits carry no sign of their own, so -6.02 dB reads "- 6.0 dB" and -0.04 dB reads
        // "- 0.0 dB".
        const auto magnitude = fixed (std::abs (value), 1);

        // The sign comes from the value itself, not from the rounded digits.
        if (value < 0.0f)
            return "- " + magnitude + unitSuffix;
        if (value > 0.0f)
            return "+ " + magnitude + unitSuffix;
        return magnitude + unitSuffix;
    }

    float clampUnit (float value)
    {
        return juce::jlimit (0.0f, 1.0f, value);
    }

    // Position of a value within its range, clamped to 0..1 so that the roots taken by the unmap
    // functions get no negative input. The range must not be empty, since its length is the
    // divisor.
    float unitPosition (float rangeStart, float rangeEnd, float value)
    {
        return (juce::jlimit (rangeStart, rangeEnd, value) - rangeStart) / (rangeEnd - rangeStart);
    }

    using RemapFunction = float (*) (float, float, float);

    // map goes from the normalised position to the real value and unmap goes back. Both take the
    // range start and end first, the argument order in which juce::NormalisableRange calls them.
    struct RemapPair
    {
        RemapFunction map;
        RemapFunction unmap;
    };

    // Both functions of a pair must belong to the same curve, or a value would shift each time it
    // is converted to a position and back.
    RemapPair getRemapPair (ParameterMapping mapping)
    {
        switch (mapping)
        {
            case ParameterMapping::Linear: return { zentroveLinearMapFunction, zentroveLinearUnMapFunction };
            case ParameterMapping::Quadratic: return { zentroveQuadraticMapFunction, zentroveQuadraticUnMapFunction };
            case ParameterMapping::Cubic: return { zentroveCubicMapFunction, zentroveCubicUnMapFunction };
        }

        return { nullptr, nullptr };
    }
} // namespace

juce::String createTextValue (float value, int)
{
    // The cast cuts toward zero instead of rounding: 2.9 reads "2".
    return juce::String (static_cast<int> (value));
}

juce::String createDecibelValue (float value, int)
{
    return signedMagnitude (value, " dB");
}

juce::String createDegreeValue (float value, int)
{
    // The sign is dropped, so -90 and 90 both read "90.0 deg".
    return fixed (std::abs (value), 1) + " deg";
}

juce::String createHzValue (float value, int)
{
    // The unrounded value picks the unit and the decimals: 1500 reads "1.50 kHz", 440 reads "440.0
    // Hz" and 5 reads "5.00 Hz".
    if (value >= 1000.0f)
        return fixed (value * 0.001f, 2) + " kHz";
    if (value < 10.0f)
        return fixed (value, 2) + " Hz";
    return fixed (value, 1) + " Hz";
}

juce::String createMillisecondValue (float value, int)
{
    auto text = fixed (value, 1);

    // From 50 ms up the point and its single decimal are cut off, so 120.46 becomes "120.5" and
    // then "120 ms". The count of two relies on the one decimal requested above.
    if (value >= 50.0f)
        text = text.dropLastCharacters (2);

    return text + " ms";
}

juce::String createPercentValue (float value, int)
{
    return fixed (value, 1) + " %";
}

juce::String createBipolarPercentValue (float value, int)
{
    return signedMagnitude (value, " %");
}

juce::String createSpeedValue (float value, int)
{
    const auto magnitude = fixed (std::abs (value), 2);

    // Direction is shown as a word instead of a sign: -0.5 reads "0.50 rev". Small nonzero speeds
    // keep their direction even when the digits round to 0.00.
    if (value < 0.0f)
        return magnitude + " rev";
    if (value > 0.0f)
        return magnitude + " fwd";
    return "stop";
}

juce::String createInterpolationValue (float value, int)
{
    // Exact comparison works because small whole numbers convert to float without error. A value
    // between the choices, such as 1.5, gives an empty text.
    if (value == 0.0f)
        return "Lo-Fi";
    if (value == 1.0f)
        return "Vintage";
    if (value == 2.0f)
        return "Modern";
    return {};
}

// The power comes before the clamp, so a negative input maps like its square (quadratic)
// or to the start (cubic).
float zentroveLinearMapFunction (float rangeStart, float rangeEnd, float normalised)
{
    return rangeStart + clampUnit (normalised) * (rangeEnd - rangeStart);
}

float zentroveLinearUnMapFunction (float rangeStart, float rangeEnd, float value)
{
    return unitPosition (rangeStart, rangeEnd, value);
}

// Gives the low end of the range more travel: over 0 to 100, a position of 0.5 maps to 25.
float zentroveQuadraticMapFunction (float rangeStart, float rangeEnd, float normalised)
{
#if JUCE_WINDOWS
    const auto curved = std::pow (normalised, 2.0f);
#else
    const auto curved = normalised * normalised;
#endif
    return rangeStart + clampUnit (curved) * (rangeEnd - rangeStart);
}

// Inverse of the quadratic map: 25 in 0 to 100 is position 0.25, whose square root is 0.5.
float zentroveQuadraticUnMapFunction (float rangeStart, float rangeEnd, float value)
{
#if JUCE_WINDOWS
    return std::pow (unitPosition (rangeStart, rangeEnd, value), 0.5f);
#else
    return std::sqrt (unitPosition (rangeStart, rangeEnd, value));
#endif
}

// Steeper than the quadratic curve: over 0 to 100, a position of 0.5 maps to 12.5.
float zentroveCubicMapFunction (float rangeStart, float rangeEnd, float normalised)
{
#if JUCE_WINDOWS
    const auto curved = std::pow (normalised, 3.0f);
#else
    const auto curved = normalised * (normalised * normalised);
#endif
    return rangeStart + clampUnit (curved) * (rangeEnd - rangeStart);
}

// Inverse of the cubic map: 12.5 in 0 to 100 is position 0.125, whose cube root is 0.5.
float zentroveCubicUnMapFunction (float rangeStart, float rangeEnd, float value)
{
#if JUCE_WINDOWS
    return std::pow (unitPosition (rangeStart, rangeEnd, value), 0.33333334f);
#else
    return std::cbrt (unitPosition (rangeStart, rangeEnd, value));
#endif
}

StringFromValueFunction getStringFromValueFunction (ParameterUnit unit)
{
    switch (unit)
    {
        case ParameterUnit::Text: return createTextValue;
        case ParameterUnit::Decibel: return createDecibelValue;
        case ParameterUnit::Degree: return createDegreeValue;
        case ParameterUnit::Hz: return createHzValue;
        case ParameterUnit::Millisecond: return createMillisecondValue;
        case ParameterUnit::Percent: return createPercentValue;
        case ParameterUnit::BipolarPercent: return createBipolarPercentValue;
        case ParameterUnit::Speed: return createSpeedValue;
        case ParameterUnit::Interpolation: return createInterpolationValue;
    }

    // A unit without a case yields an empty function, which createIntegerParameter tests for
    // before wrapping it.
    return {};
}

// The range and defaultValue are in the parameter's real units, not in normalised 0 to 1. No step
// size is set, so values are not snapped to a grid.
std::unique_ptr<juce::AudioParameterFloat> createContinuousParameter (juce::String parameterID,
                                                                      juce::String name,
                                                                      juce::Range<float> range,
                                                                      float defaultValue,
                                                                      ParameterUnit unit,
                                                                      ParameterMapping mapping)
{
    const auto remap = getRemapPair (mapping);

    // A mapping outside the enumeration falls back to JUCE's plain linear range.
    auto normalisableRange = remap.map != nullptr
        ? juce::NormalisableRange<float> (range.getStart(), range.getEnd(), remap.map, remap.unmap)
        : juce::NormalisableRange<float> (range.getStart(), range.getEnd());

    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { parameterID, 0 },
        name,
        normalisableRange,
        defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (getStringFromValueFunction (unit)));
}

// The end of the range is passed on as the inclusive maximum, so a range of 0 to 2 offers the
// three values 0, 1 and 2.
std::unique_ptr<juce::AudioParameterInt> createIntegerParameter (juce::String parameterID,
                                                                 juce::String name,
                                                                 juce::Range<int> range,
                                                                 int defaultValue,
                                                                 ParameterUnit unit)
{
    std::function<juce::String (int, int)> integerFormatter;

    // The shared text functions take a float, so the lambda converts the integer and holds its own
    // copy of the function. Without a text function integerFormatter stays empty; wrapping an
    // empty one would hide that from JUCE and fail when called.
    if (auto formatter = getStringFromValueFunction (unit))
        integerFormatter = [formatter] (int value, int maximumLength)
        { return formatter (static_cast<float> (value), maximumLength); };

    return std::make_unique<juce::AudioParameterInt> (
        juce::ParameterID { parameterID, 0 },
        name,
        range.getStart(),
        range.getEnd(),
        defaultValue,
        juce::AudioParameterIntAttributes().withStringFromValueFunction (std::move (integerFormatter)));
}
} // namespace zentrove
