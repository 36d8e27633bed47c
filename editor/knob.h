#pragma once

#include "editor/parameter_attachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// A round control: a pointer dot on a disc shows the parameter's normalised value. Vertical
// drags set it, Shift for fine steps; a double-click or an Alt-click resets it to its default.
class Zentrove_Knob : public juce::Component,
                      public Zentrove_ParameterListener
{
public:
    enum ColourIds
    {
        pointerColourId = 0x2000300,
        knobColourId = 0x2000301
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void knobInteracted (Zentrove_Knob* knob) = 0;
    };

    Zentrove_Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);
    ~Zentrove_Knob() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void parameterChanged (juce::RangedAudioParameter* parameter, float newValue) override;

    // Draws the value on the parameter's steps, for parameters with few of them.
    void enableSnapToSteps();
    // Marks the middle of the travel, for bipolar parameters.
    void enableCentreMark();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    float getShownValue() const;
    void tellListeners();

    juce::ListenerList<Listener> listeners;
    Zentrove_ParameterAttachment attachment;
    bool showCentreMark = false;
    bool outlineStyle = false;
    bool snapToSteps = false;
    float value = 0.0f;
    float lastDragY = 0.0f;
    // 1 from a resetting press to its release; drags in between would undo the reset.
    float resetPending = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_Knob)
};
} // namespace zentrove
