/*
 * Links the audio thread to the parameters. lookUp pairs each ID with its atomic in the tree and
 * its default value; read then goes straight to the entry by index and falls back on the stored
 * value when the current one is not finite.
 */
#include "engine/raw_parameter_values.h"

#include "common/constants.h"

#include <cmath>

namespace zentrove
{
RawParameterValues RawParameterValues::lookUp (const juce::AudioProcessorValueTreeState& tree)
{
    // Must follow the order of the Parameter enum, which read uses as the index: the Mode ID
    // stands fourth because mode is 3.
    const juce::String* const ids[numParameters] = {
        &kParameter_Bounces, &kParameter_TimeN,    &kParameter_TimeD,     &kParameter_Mode,
        &kParameter_Fade,    &kParameter_Feedback, &kParameter_Damping,   &kParameter_Spread,
        &kParameter_Frequency, &kParameter_Depth,  &kParameter_Stereo,    &kParameter_Input,
        &kParameter_Send,    &kParameter_Return,
    };

    RawParameterValues values;
    for (size_t p = 0; p < values.entries.size(); ++p)
    {
        auto& entry = values.entries[p];
        entry.value = tree.getRawParameterValue (*ids[p]);
        jassert (entry.value != nullptr);

        // The real value of the default, as the tree's raw value starts out.
        const auto* parameter = tree.getParameter (*ids[p]);
        entry.lastFinite = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }
    return values;
}

float RawParameterValues::read (Parameter parameter)
{
    auto& entry = entries[static_cast<size_t> (parameter)];
    // Loaded once, so that the value tested is also the value kept. After 50 and then NaN, the
    // result is still 50.
    const auto value = entry.value->load();
    if (std::isfinite (value))
        entry.lastFinite = value;
    return entry.lastFinite;
}
} // namespace zentrove
