#pragma once

#include "editor/parameter_attachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// Draws the bounce pattern: one rounded outline per bounce, nested and shrinking, sharing
// the top edge of the area or its bottom edge as the anchor parameter says.
class Zentrove_Canvas : public juce::Component,
                        public Zentrove_ParameterListener
{
public:
    enum ColourIds
    {
        lineColourId = 0x2000400,
        fillColourId = 0x2000401
    };

    // The canvas tells no listener anything; the type keeps it alike to the other controls.
    class Listener
    {
    public:
        virtual ~Listener() = default;
    };

    Zentrove_Canvas (juce::AudioProcessorValueTreeState& tree,
                     const juce::String& countID,
                     const juce::String& anchorID,
                     const juce::String& spareID);
    ~Zentrove_Canvas() override;

    void paint (juce::Graphics& g) override;
    void parameterChanged (juce::RangedAudioParameter* parameter, float newValue) override;

private:
    juce::ListenerList<Listener> listeners;
    Zentrove_ParameterAttachment countAttachment;
    Zentrove_ParameterAttachment anchorAttachment;
    Zentrove_ParameterAttachment spareAttachment;
    float countValue = 0.0f;
    float anchorValue = 0.0f;
    // Followed like the others, never drawn.
    float spareValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_Canvas)
};
} // namespace zentrove
