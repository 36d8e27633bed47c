#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zentrove
{
// What a control implements to hear its parameters. Called on the message thread only.
class Zentrove_ParameterListener
{
public:
    virtual ~Zentrove_ParameterListener() = default;

    // The value is the plain one (17 bounces, 50 for 50 %), not the normalised one.
    virtual void parameterChanged (juce::RangedAudioParameter* parameter, float value) = 0;
};

// Binds one parameter of the tree, found by ID, to one control. Writes go through the
// parameter's own snapping; every change, from any thread, comes back on the message thread.
// An ID that names no parameter leaves the attachment unbound and inert.
class Zentrove_ParameterAttachment
{
public:
    Zentrove_ParameterAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);
    ~Zentrove_ParameterAttachment();

    // Delivers the current value to a non-null listener before returning.
    void setListener (Zentrove_ParameterListener* newListener);

    // Writes inside the gesture the caller has begun.
    void setNormalisedValue (float normalisedValue);
    void resetToDefault();
    void beginGesture();
    void endGesture();

    int getNumSteps() const;
    juce::String getParameterID() const;

private:
    void parameterChangeCallback (float value);

    juce::RangedAudioParameter* parameter;
    // Its callback holds this attachment's address, hence neither copy nor move.
    std::unique_ptr<juce::ParameterAttachment> parameterAttachment;
    Zentrove_ParameterListener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Zentrove_ParameterAttachment)
    JUCE_DECLARE_NON_MOVEABLE (Zentrove_ParameterAttachment)
};
} // namespace zentrove
