#include "editor/dot_switch.h"

#include "editor/colours.h"

namespace zentrove
{
Zentrove_DotSwitch::Zentrove_DotSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
    : attachment (tree, parameterID)
{
    setColour (spareColourId, Colours::grey);
    setColour (dotColourId, Colours::white);

    // Last: this delivers the current value, which needs everything above in place.
    attachment.setListener (this);
}

Zentrove_DotSwitch::~Zentrove_DotSwitch()
{
    attachment.setListener (nullptr);
}

void Zentrove_DotSwitch::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Zentrove_DotSwitch::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void Zentrove_DotSwitch::paint (juce::Graphics& g)
{
    const auto cx = static_cast<float> (getWidth()) / 2.0f;
    const auto cy = static_cast<float> (getHeight()) / 2.0f;
    const juce::Rectangle<float> upperDot (cx - 5.0f, cy - 13.0f, 10.0f, 10.0f);
    const juce::Rectangle<float> lowerDot (cx - 5.0f, cy + 3.0f, 10.0f, 10.0f);

    g.setColour (findColour (dotColourId));
    g.drawEllipse (upperDot, 2.0f);

    if (static_cast<int> (value) == 0)
    {
        g.fillEllipse (upperDot);
        g.drawEllipse (lowerDot, 2.0f);
    }
    else
    {
        g.drawEllipse (lowerDot, 2.0f);
        g.fillEllipse (lowerDot);
    }
}

void Zentrove_DotSwitch::mouseDown (const juce::MouseEvent&)
{
    attachment.beginGesture();
    // The attachment calls back at once, so value already holds the new choice afterwards.
    attachment.setNormalisedValue (value == 0.0f ? 1.0f : 0.0f);
    tellListeners();
}

void Zentrove_DotSwitch::mouseUp (const juce::MouseEvent&)
{
    attachment.endGesture();
    tellListeners();
}

void Zentrove_DotSwitch::parameterChanged (juce::RangedAudioParameter*, float newValue)
{
    value = newValue;
    repaint();
}

void Zentrove_DotSwitch::tellListeners()
{
    // A listener may delete this switch; the checker stops the calls then.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& listener) { listener.dotSwitchInteracted (this); });
}
} // namespace zentrove
