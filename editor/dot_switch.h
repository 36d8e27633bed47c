#pragma once

#include "editor/parameter_attachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// Shows a two-choice parameter as two stacked dots, the solid one marking the choice; every
// press toggles it.
class Zentrove_DotSwitch : public juce::Component,
                           public Zentrove_ParameterListener
{
public:
    enum ColourIds
    {
        spareColourId = 0x2000800,
        dotColourId = 0x2000801
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dotSwitchInteracted (Zentrove_DotSwitch* dotSwitch) = 0;
    };

    Zentrove_DotSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);
    ~Zentrove_DotSwitch() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void parameterChanged (juce::RangedAudioParameter* parameter, float newValue) override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void tellListeners();

    juce::ListenerList<Listener> listeners;
    Zentrove_ParameterAttachment attachment;
    // The plain value as last heard: 0 for the first choice, 1 for the second.
    float value = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_DotSwitch)
};
} // namespace zentrove
