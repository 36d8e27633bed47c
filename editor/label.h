#pragma once

#include "editor/parameter_attachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// Shows one parameter's own value text ("50.0 %", "Down") and follows every change of it.
class Zentrove_Label : public juce::Label,
                       public Zentrove_ParameterListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void labelClicked (Zentrove_Label* label) = 0;
    };

    Zentrove_Label (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);
    ~Zentrove_Label() override;

    // Tells this label's own listeners; the text is never edited.
    void mouseUp (const juce::MouseEvent& event) override;
    void parameterChanged (juce::RangedAudioParameter* parameter, float newValue) override;

    using juce::Label::addListener;
    using juce::Label::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    juce::ListenerList<Listener> listeners;
    Zentrove_ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_Label)
};
} // namespace zentrove
