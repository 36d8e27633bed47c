#pragma once

#include "editor/parameter_attachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// Shows two parameters as a fraction inside a ring: the numerator above the bar, the
// denominator below. A vertical drag in a half sets that half's parameter; a double-click or
// an Alt-click resets both.
class Zentrove_RatioKnob : public juce::Component,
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
        virtual void ratioKnobInteracted (Zentrove_RatioKnob* ratioKnob) = 0;
    };

    Zentrove_RatioKnob (juce::AudioProcessorValueTreeState& tree,
                        const juce::String& numeratorID,
                        const juce::String& denominatorID);
    ~Zentrove_RatioKnob() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void parameterChanged (juce::RangedAudioParameter* parameter, float newValue) override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    enum DragTarget
    {
        dragNone = 0,
        dragNumerator = 1,
        dragDenominator = 2
    };

    void tellListeners();

    juce::ListenerList<Listener> listeners;
    Zentrove_ParameterAttachment numeratorAttachment;
    Zentrove_ParameterAttachment denominatorAttachment;
    juce::String numeratorText { "0" };
    juce::String denominatorText { "0" };
    float numeratorValue = 0.0f;
    float denominatorValue = 0.0f;
    int dragTarget = dragNone;
    float lastDragY = 0.0f;
    // 1 from a resetting press to its release; drags in between would undo the reset.
    float resetPending = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_RatioKnob)
};
} // namespace zentrove
