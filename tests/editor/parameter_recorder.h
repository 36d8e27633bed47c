#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace veilcast::testing
{
// Hears one parameter as a host does: gesture starts and ends, and value changes.
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessorParameter& parameterToRecord);
    ~ParameterRecorder() override;

    ParameterRecorder (const ParameterRecorder&) = delete;
    ParameterRecorder& operator= (const ParameterRecorder&) = delete;

    // The events in arrival order, as "begin", "value" and "end" joined by blanks.
    std::string sequence() const;
    // The normalised values of the value events, in arrival order.
    std::vector<float> values() const;

private:
    struct Event
    {
        std::string kind;
        float value;
    };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& parameter;
    std::vector<Event> events;
};
} // namespace veilcast::testing
