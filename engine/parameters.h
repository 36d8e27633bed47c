/*
 * Declares what the processor's constructor builds its parameters from: two factories, the
 * formatters that turn a real value into display text, and the curves between normalised and real
 * values. A unit picks the formatter and a mapping picks the curve, so a continuous parameter is
 * described by its range, default, unit and mapping. Integer parameters take a unit but no
 * mapping.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace zentrove
{
// Selects the value text of a parameter; the unit is part of that text.
enum class ParameterUnit : int
{
    Text = 0,
    Decibel = 1,
    Degree = 2,
    Hz = 3,
    Millisecond = 4,
    Percent = 5,
    BipolarPercent = 6,
    Speed = 7,
    Interpolation = 8
};

// Selects the curve between a parameter's normalised value and its real value.
enum class ParameterMapping : int
{
    Linear = 0,
    Quadratic = 1,
    Cubic = 2
};

using StringFromValueFunction = std::function<juce::String (float value, int maximumLength)>;

// Range and default are real values, not normalised ones: Frequency passes 0.25 to 10 with a
// default of 2.5. The caller owns the result, and the processor hands it on to its parameter tree.
std::unique_ptr<juce::AudioParameterFloat> createContinuousParameter (juce::String parameterID,
                                                                      juce::String name,
                                                                      juce::Range<float> range,
                                                                      float defaultValue,
                                                                      ParameterUnit unit,
                                                                      ParameterMapping mapping);

// The top of the range has to stay reachable: a factory preset sets Time Denominator to 16 in a
// range of 1 to 16, and writePreset fails on a value that gets clamped.
std::unique_ptr<juce::AudioParameterInt> createIntegerParameter (juce::String parameterID,
                                                                 juce::String name,
                                                                 juce::Range<int> range,
                                                                 int defaultValue,
                                                                 ParameterUnit unit);

// The formatter of a unit; empty for a value outside the enumeration.
StringFromValueFunction getStringFromValueFunction (ParameterUnit unit);

// These share the signature of StringFromValueFunction, so getStringFromValueFunction can return
// them as they are; a formatter for a new unit needs the same shape.
juce::String createTextValue (float value, int maximumLength);
juce::String createDecibelValue (float value, int maximumLength);
juce::String createDegreeValue (float value, int maximumLength);
juce::String createHzValue (float value, int maximumLength);
juce::String createMillisecondValue (float value, int maximumLength);
juce::String createPercentValue (float value, int maximumLength);
juce::String createBipolarPercentValue (float value, int maximumLength);
juce::String createSpeedValue (float value, int maximumLength);
juce::String createInterpolationValue (float value, int maximumLength);

// Each Map and its UnMap must undo one another up to rounding: writePreset normalises a real value
// and compares what comes back, allowing a difference of 0.00014 for a Frequency of 0.4.
float zentroveLinearMapFunction (float rangeStart, float rangeEnd, float normalised);
float zentroveLinearUnMapFunction (float rangeStart, float rangeEnd, float value);
float zentroveQuadraticMapFunction (float rangeStart, float rangeEnd, float normalised);
float zentroveQuadraticUnMapFunction (float rangeStart, float rangeEnd, float value);
float zentroveCubicMapFunction (float rangeStart, float rangeEnd, float normalised);
float zentroveCubicUnMapFunction (float rangeStart, float rangeEnd, float value);
} // namespace zentrove
