#include "editor/label.h"

#include "editor/colours.h"
#include "editor/fonts.h"

namespace zentrove
{
Zentrove_Label::Zentrove_Label (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
    : juce::Label ({}, {}),
      attachment (tree, parameterID)
{
    setFont (Fonts::label);
    setColour (juce::Label::textColourId, Colours::white);
    setJustificationType (juce::Justification::centred);

    // Last: this delivers the current value, so the text is there before the constructor returns.
    attachment.setListener (this);
}

Zentrove_Label::~Zentrove_Label()
{
    attachment.setListener (nullptr);
}

void Zentrove_Label::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Zentrove_Label::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void Zentrove_Label::mouseUp (const juce::MouseEvent&)
{
    // A listener may delete this label; the checker stops the calls then.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& listener) { listener.labelClicked (this); });
}

void Zentrove_Label::parameterChanged (juce::RangedAudioParameter* parameter, float newValue)
{
    constexpr int maximumTextLength = 100;
    setText (parameter->getText (parameter->convertTo0to1 (newValue), maximumTextLength), juce::dontSendNotification);
}
} // namespace zentrove
