/*
 * Keeps a log of one parameter's callbacks: the object listens from construction to destruction,
 * so the parameter must outlive it, and the two queries read the log without clearing it.
 */
#include "tests/editor/parameter_recorder.h"

namespace veilcast::testing
{
ParameterRecorder::ParameterRecorder (juce::AudioProcessorParameter& parameterToRecord)
    : parameter (parameterToRecord)
{
    parameter.addListener (this);
}

ParameterRecorder::~ParameterRecorder()
{
    parameter.removeListener (this);
}

std::string ParameterRecorder::sequence() const
{
    std::string joined;

    for (const auto& event : events)
        joined += (joined.empty() ? "" : " ") + event.kind;

    return joined;
}

std::vector<float> ParameterRecorder::values() const
{
    std::vector<float> result;

    for (const auto& event : events)
        if (event.kind == "value")
            result.push_back (event.value);

    return result;
}

void ParameterRecorder::parameterValueChanged (int, float newValue)
{
    events.push_back ({ "value", newValue });
}

void ParameterRecorder::parameterGestureChanged (int, bool gestureIsStarting)
{
    // A gesture carries no value; the 0.0f only fills the field, and values() skips it by kind.
    events.push_back ({ gestureIsStarting ? "begin" : "end", 0.0f });
}
} // namespace veilcast::testing
