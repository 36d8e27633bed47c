#include "editor/ratio_knob.h"

#include "editor/colours.h"
#include "editor/fonts.h"

namespace zentrove
{
namespace
{
    // Normalised units per pixel; about 17 pixels per whole step on a range of 1 to 16.
    constexpr float dragStep = 0.004f;

    // The digits sit this far above and below the middle line.
    constexpr float textOffset = 11.0f;

    constexpr int maximumTextLength = 100;
} // namespace

Zentrove_RatioKnob::Zentrove_RatioKnob (juce::AudioProcessorValueTreeState& tree,
                                        const juce::String& numeratorID,
                                        const juce::String& denominatorID)
    : numeratorAttachment (tree, numeratorID),
      denominatorAttachment (tree, denominatorID)
{
    setColour (pointerColourId, Colours::grey);
    setColour (knobColourId, Colours::white);

    // Last: these deliver the current values, which need everything above in place.
    numeratorAttachment.setListener (this);
    denominatorAttachment.setListener (this);
}

Zentrove_RatioKnob::~Zentrove_RatioKnob()
{
    numeratorAttachment.setListener (nullptr);
    denominatorAttachment.setListener (nullptr);
}

void Zentrove_RatioKnob::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Zentrove_RatioKnob::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void Zentrove_RatioKnob::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (findColour (knobColourId));
    g.drawEllipse (7.0f, 7.0f, w - 14.0f, h - 14.0f, 2.0f);
    g.fillRoundedRectangle (20.0f, h / 2.0f, w - 40.0f, 2.0f, 1.0f);

    g.setFont (Fonts::time);
    g.drawText (numeratorText, juce::Rectangle<float> (0.0f, -textOffset, w, h), juce::Justification::centred, true);
    g.drawText (denominatorText, juce::Rectangle<float> (0.0f, textOffset, w, h), juce::Justification::centred, true);
}

void Zentrove_RatioKnob::mouseDown (const juce::MouseEvent& event)
{
    lastDragY = event.position.y;

    if (event.getNumberOfClicks() > 1 || event.mods.isAltDown())
    {
        // Both halves at once and outside any gesture: there is no single parameter to
        // bracket, and no drag follows.
        resetPending = 1.0f;
        numeratorAttachment.resetToDefault();
        denominatorAttachment.resetToDefault();
        dragTarget = dragNone;
    }
    else
    {
        // A press exactly on the middle line takes the denominator.
        dragTarget = event.position.y < static_cast<float> (getHeight()) / 2.0f ? dragNumerator : dragDenominator;

        if (dragTarget == dragNumerator)
            numeratorAttachment.beginGesture();
        else
            denominatorAttachment.beginGesture();
    }

    tellListeners();
}

void Zentrove_RatioKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (resetPending == 0.0f)
    {
        const auto delta = lastDragY - event.position.y;
        lastDragY = event.position.y;

        if (dragTarget == dragNumerator)
        {
            numeratorValue = juce::jmax (0.0f, juce::jmin (1.0f, numeratorValue + delta * dragStep));
            repaint();
            numeratorAttachment.setNormalisedValue (numeratorValue);
        }
        else if (dragTarget == dragDenominator)
        {
            denominatorValue = juce::jmax (0.0f, juce::jmin (1.0f, denominatorValue + delta * dragStep));
            repaint();
            denominatorAttachment.setNormalisedValue (denominatorValue);
        }
    }

    tellListeners();
}

void Zentrove_RatioKnob::mouseUp (const juce::MouseEvent&)
{
    resetPending = 0.0f;

    // After a resetting press no gesture is open, and none is ended.
    if (dragTarget == dragNumerator)
        numeratorAttachment.endGesture();
    else if (dragTarget == dragDenominator)
        denominatorAttachment.endGesture();

    tellListeners();
}

void Zentrove_RatioKnob::parameterChanged (juce::RangedAudioParameter* parameter, float newValue)
{
    const auto normalised = parameter->convertTo0to1 (newValue);
    const auto parameterID = parameter->getParameterID();

    if (parameterID == numeratorAttachment.getParameterID())
    {
        numeratorValue = juce::jlimit (0.0f, 1.0f, normalised);
        repaint();
        numeratorText = parameter->getText (normalised, maximumTextLength);
    }

    if (parameterID == denominatorAttachment.getParameterID())
    {
        denominatorValue = juce::jlimit (0.0f, 1.0f, normalised);
        repaint();
        denominatorText = parameter->getText (normalised, maximumTextLength);
    }
}

void Zentrove_RatioKnob::tellListeners()
{
    // A listener may delete this control; the checker stops the calls then.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& listener) { listener.ratioKnobInteracted (this); });
}
} // namespace zentrove
