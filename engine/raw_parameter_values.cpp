#include "engine/raw_parameter_values.h"

#include "common/constants.h"

namespace zentrove
{
RawParameterValues RawParameterValues::lookUp (const juce::AudioProcessorValueTreeState& tree)
{
    const auto find = [&tree] (const juce::String& parameterID)
    {
        const auto* value = tree.getRawParameterValue (parameterID);
        jassert (value != nullptr);
        return value;
    };

    RawParameterValues values;
    values.bounces = find (kParameter_Bounces);
    values.timeNumerator = find (kParameter_TimeN);
    values.timeDenominator = find (kParameter_TimeD);
    values.mode = find (kParameter_Mode);
    values.fade = find (kParameter_Fade);
    values.feedback = find (kParameter_Feedback);
    values.damping = find (kParameter_Damping);
    values.spread = find (kParameter_Spread);
    values.frequency = find (kParameter_Frequency);
    values.depth = find (kParameter_Depth);
    values.stereo = find (kParameter_Stereo);
    values.input = find (kParameter_Input);
    values.send = find (kParameter_Send);
    values.returnLevel = find (kParameter_Return);
    return values;
}
} // namespace zentrove
