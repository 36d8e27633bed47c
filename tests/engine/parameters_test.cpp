/*
 * Pins down how real parameter values turn into text and how they map to and from the 0 to 1 range
 * that a host works in. Two fixtures each run one test body over a table of cases: one looks up a
 * formatter by unit, the other calls the curve functions directly. The plain tests then build
 * whole parameters and check that the same curves and formatters are reached through JUCE's own
 * interface. No state is shared between tests, so each can run alone.
 */
#include "engine/parameters.h"

#include <gtest/gtest.h>

namespace
{
using zentrove::ParameterMapping;
using zentrove::ParameterUnit;

struct ValueTextCase
{
    ParameterUnit unit;
    float value;
    const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ValueTextCase. Without it a failing case would be shown as a dump of its bytes.
void PrintTo (const ValueTextCase& example, std::ostream* stream)
{
    *stream << "unit " << static_cast<int> (example.unit) << ", value " << example.value << " -> \"" << example.text << "\"";
}

class ValueText : public testing::TestWithParam<ValueTextCase>
{
};

TEST_P (ValueText, FormatsTheRealValue)
{
    const auto& example = GetParam();
    const auto formatter = zentrove::getStringFromValueFunction (example.unit);
    // An assertion rather than an expectation, so that the test ends here instead of calling an
    // empty formatter below.
    ASSERT_TRUE (formatter);
    EXPECT_EQ (formatter (example.value, 100), juce::String (example.text));
    // No formatter shortens its text to the length asked for.
    EXPECT_EQ (formatter (example.value, 1), juce::String (example.text));
}

// Several rows sit on either side of a choice that is made before rounding. 9.999 Hz is below 10,
// so it keeps two decimals and prints 10.00, while 10.0 prints with one; 999.96 Hz stays in Hz as
// 1000.0, and 49.96 ms keeps its decimal as 50.0. The decibel sign also comes from the unrounded
// value: -0.04 gives "- 0.0 dB", but -0.0 compares equal to zero and gets no sign. Text cuts
// towards zero (-3.7 gives -3), whereas milliseconds round (123.96 gives 124). Percent writes a
// plain minus, BipolarPercent a sign followed by a space.
INSTANTIATE_TEST_SUITE_P (
    Formatters,
    ValueText,
    testing::Values (ValueTextCase { ParameterUnit::Text, 12.9f, "12" },
                     ValueTextCase { ParameterUnit::Text, -3.7f, "-3" },
                     ValueTextCase { ParameterUnit::Decibel, -3.25f, "- 3.2 dB" },
                     ValueTextCase { ParameterUnit::Decibel, -3.26f, "- 3.3 dB" },
                     ValueTextCase { ParameterUnit::Decibel, 0.0f, "0.0 dB" },
                     ValueTextCase { ParameterUnit::Decibel, -0.0f, "0.0 dB" },
                     ValueTextCase { ParameterUnit::Decibel, 6.0f, "+ 6.0 dB" },
                     ValueTextCase { ParameterUnit::Decibel, -0.04f, "- 0.0 dB" },
                     ValueTextCase { ParameterUnit::Degree, -90.0f, "90.0 deg" },
                     ValueTextCase { ParameterUnit::Hz, 0.25f, "0.25 Hz" },
                     ValueTextCase { ParameterUnit::Hz, 2.5f, "2.50 Hz" },
                     ValueTextCase { ParameterUnit::Hz, 9.999f, "10.00 Hz" },
                     ValueTextCase { ParameterUnit::Hz, 10.0f, "10.0 Hz" },
                     ValueTextCase { ParameterUnit::Hz, 999.9f, "999.9 Hz" },
                     ValueTextCase { ParameterUnit::Hz, 999.96f, "1000.0 Hz" },
                     ValueTextCase { ParameterUnit::Hz, 1000.0f, "1.00 kHz" },
                     ValueTextCase { ParameterUnit::Hz, 1234.5f, "1.23 kHz" },
                     ValueTextCase { ParameterUnit::Millisecond, 49.9f, "49.9 ms" },
                     ValueTextCase { ParameterUnit::Millisecond, 49.96f, "50.0 ms" },
                     ValueTextCase { ParameterUnit::Millisecond, 50.0f, "50 ms" },
                     ValueTextCase { ParameterUnit::Millisecond, 123.45f, "123 ms" },
                     ValueTextCase { ParameterUnit::Millisecond, 123.96f, "124 ms" },
                     ValueTextCase { ParameterUnit::Percent, 0.0f, "0.0 %" },
                     ValueTextCase { ParameterUnit::Percent, 50.0f, "50.0 %" },
                     ValueTextCase { ParameterUnit::Percent, 99.96f, "100.0 %" },
                     ValueTextCase { ParameterUnit::Percent, -12.5f, "-12.5 %" },
                     ValueTextCase { ParameterUnit::BipolarPercent, -100.0f, "- 100.0 %" },
                     ValueTextCase { ParameterUnit::BipolarPercent, -0.04f, "- 0.0 %" },
                     ValueTextCase { ParameterUnit::BipolarPercent, 0.0f, "0.0 %" },
                     ValueTextCase { ParameterUnit::BipolarPercent, 25.0f, "+ 25.0 %" },
                     ValueTextCase { ParameterUnit::Speed, 0.0f, "stop" },
                     ValueTextCase { ParameterUnit::Speed, 1.5f, "1.50 fwd" },
                     ValueTextCase { ParameterUnit::Speed, -0.25f, "0.25 rev" },
                     ValueTextCase { ParameterUnit::Speed, 0.001f, "0.00 fwd" },
                     ValueTextCase { ParameterUnit::Interpolation, 0.0f, "Lo-Fi" },
                     ValueTextCase { ParameterUnit::Interpolation, 1.0f, "Vintage" },
                     ValueTextCase { ParameterUnit::Interpolation, 2.0f, "Modern" },
                     ValueTextCase { ParameterUnit::Interpolation, 0.5f, "" }));

using RemapFunction = float (*) (float, float, float);

struct RemapCase
{
    const char* name;
    RemapFunction function;
    float start;
    float end;
    // For a map function this is the normalised position and expected is the real value; for an
    // unmap function it is the other way round.
    float input;
    float expected;
};

// Leaves out the expected value, because the failing comparison prints that itself.
void PrintTo (const RemapCase& example, std::ostream* stream)
{
    *stream << example.name << " (" << example.start << ", " << example.end << ", " << example.input << ")";
}

class Remap : public testing::TestWithParam<RemapCase>
{
};

TEST_P (Remap, FollowsTheCurve)
{
    const auto& example = GetParam();
    // Allows a difference of four units in the last place, enough for the rounding in the roots
    // and products.
    EXPECT_FLOAT_EQ (example.function (example.start, example.end, example.input), example.expected);
}

// Expands to two initialisers, the function's name as text and the function itself, so name and
// function must remain the first two members of RemapCase, in that order.
#define REMAP(function) #function, zentrove::function

// The quadratic map of 0.5 over 0.25 to 10 is 0.25 + 9.75 * 0.25 = 2.6875, and the unmap of 2.5 is
// the root of 2.25 / 9.75, about 0.4804. Input beyond the range ends at its limits: 12 unmaps to
// 1, and 1.5 maps to 100. Negative positions differ by curve: at -0.5 the linear and cubic maps
// give the start, but the quadratic gives 25, the same as at +0.5, because the square loses the
// sign.
INSTANTIATE_TEST_SUITE_P (
    Curves,
    Remap,
    testing::Values (RemapCase { REMAP (zentroveLinearMapFunction), 0.0f, 100.0f, 0.5f, 50.0f },
                     RemapCase { REMAP (zentroveLinearUnMapFunction), 0.0f, 100.0f, 50.0f, 0.5f },
                     RemapCase { REMAP (zentroveLinearUnMapFunction), -100.0f, 100.0f, 0.0f, 0.5f },
                     RemapCase { REMAP (zentroveLinearMapFunction), 0.0f, 100.0f, -0.5f, 0.0f },
                     RemapCase { REMAP (zentroveQuadraticMapFunction), 0.25f, 10.0f, 0.5f, 2.6875f },
                     RemapCase { REMAP (zentroveQuadraticMapFunction), 0.25f, 10.0f, 0.0f, 0.25f },
                     RemapCase { REMAP (zentroveQuadraticMapFunction), 0.25f, 10.0f, 1.0f, 10.0f },
                     RemapCase { REMAP (zentroveQuadraticUnMapFunction), 0.25f, 10.0f, 2.5f, 0.48038447f },
                     RemapCase { REMAP (zentroveQuadraticUnMapFunction), 0.25f, 10.0f, 0.1f, 0.0f },
                     RemapCase { REMAP (zentroveQuadraticUnMapFunction), 0.25f, 10.0f, 12.0f, 1.0f },
                     RemapCase { REMAP (zentroveQuadraticUnMapFunction), 0.0f, 100.0f, 50.0f, 0.70710677f },
                     RemapCase { REMAP (zentroveQuadraticMapFunction), 0.0f, 100.0f, -0.5f, 25.0f },
                     RemapCase { REMAP (zentroveQuadraticMapFunction), 0.0f, 100.0f, 0.5f, 25.0f },
                     RemapCase { REMAP (zentroveCubicMapFunction), 0.0f, 100.0f, 0.5f, 12.5f },
                     RemapCase { REMAP (zentroveCubicUnMapFunction), 0.0f, 100.0f, 12.5f, 0.5f },
                     RemapCase { REMAP (zentroveCubicUnMapFunction), 0.0f, 100.0f, 50.0f, 0.7937005f },
                     RemapCase { REMAP (zentroveCubicMapFunction), 0.0f, 100.0f, -0.5f, 0.0f },
                     RemapCase { REMAP (zentroveLinearMapFunction), 0.0f, 100.0f, 1.5f, 100.0f },
                     RemapCase { REMAP (zentroveQuadraticMapFunction), 0.0f, 100.0f, 1.5f, 100.0f },
                     RemapCase { REMAP (zentroveCubicMapFunction), 0.0f, 100.0f, 1.5f, 100.0f }));

#undef REMAP

TEST (ContinuousParameter, RangeUsesTheCurveOfItsMapping)
{
    const auto parameter = zentrove::createContinuousParameter ("P", "P", { 0.0f, 100.0f }, 50.0f,
                                                                 ParameterUnit::Percent, ParameterMapping::Cubic);
    const auto& range = parameter->getNormalisableRange();
    // Tells the curves apart: over 0 to 100 the midpoint would be 50 if linear and 25 if
    // quadratic, and only the cube gives 12.5.
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.5f), 12.5f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (50.0f), 0.7937005f);
}

// Compares for exact equality, where the curve table allows a few units in the last place. 50 /
// 100 is exactly 0.5 in a float, so the root is the only step that can round.
TEST (RemapFunctions, QuadraticUnmapIsTheExactSquareRoot)
{
    // The signal path reads values that went through this pair: the exact root matters.
    EXPECT_EQ (zentrove::zentroveQuadraticUnMapFunction (0.0f, 100.0f, 50.0f), std::sqrt (0.5f));
    // A power with a rounded exponent of one third could differ from this in the last bits.
    EXPECT_EQ (zentrove::zentroveCubicUnMapFunction (0.0f, 100.0f, 50.0f), std::cbrt (0.5f));
}

TEST (ContinuousParameter, CarriesItsTextDefaultAndNoLabel)
{
    const auto owned = zentrove::createContinuousParameter ("Frequency", "Frequency", { 0.25f, 10.0f }, 2.5f,
                                                             ParameterUnit::Hz, ParameterMapping::Quadratic);
    // JUCE's concrete parameter classes declare overrides such as getText and getDefaultValue
    // private, so the checks go through the base class.
    const juce::RangedAudioParameter* parameter = owned.get();
    EXPECT_EQ (parameter->getParameterID(), "Frequency");
    EXPECT_EQ (parameter->getVersionHint(), 0);
    // The formatted text already ends in the unit; a host that shows text and label together would
    // print it twice.
    EXPECT_TRUE (parameter->getLabel().isEmpty());
    EXPECT_NEAR (parameter->getDefaultValue(), 0.48038447f, 1.0e-6f);
    // getText takes a normalised value, so this runs the whole chain: 2.5 was unmapped to about
    // 0.4804, is mapped back to 2.5 and is then formatted.
    EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), "2.50 Hz");
    // An interval of zero means that values are not snapped to steps.
    EXPECT_EQ (parameter->getNormalisableRange().interval, 0.0f);
    EXPECT_TRUE (parameter->isAutomatable());
    EXPECT_FALSE (parameter->isMetaParameter());
    EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
}

TEST (IntegerParameter, ShowsItsWholeNumber)
{
    const auto owned = zentrove::createIntegerParameter ("Bounces", "Bounces", { 1, 32 }, 12, ParameterUnit::Text);
    const juce::RangedAudioParameter* parameter = owned.get();
    EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), "12");
    // The normalised 1.0 is the top of the range, hence 32 and not 1.
    EXPECT_EQ (parameter->getText (1.0f, 100), "32");
    EXPECT_TRUE (parameter->getLabel().isEmpty());
    EXPECT_EQ (parameter->getVersionHint(), 0);
}

TEST (UnitOutsideTheEnumeration, HasNoFormatter)
{
    // A value that names no unit yields an empty result rather than some default formatter, so a
    // caller has to test the result before calling it.
    EXPECT_FALSE (zentrove::getStringFromValueFunction (static_cast<ParameterUnit> (9)));
}
} // namespace
