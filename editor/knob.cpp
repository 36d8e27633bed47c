#include "editor/knob.h"

#include "editor/colours.h"

#include <cmath>

namespace zentrove
{
namespace
{
    // Normalised units per pixel of vertical mouse travel.
    constexpr float coarseStep = 0.008f;
    constexpr float normalStep = 0.003f;
    constexpr float fineStep = 0.0003f;

    // The pointer's travel from the start dot to the end dot, in radians.
    constexpr float pointerTravel = 4.7f;
} // namespace

Zentrove_Knob::Zentrove_Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
    : attachment (tree, parameterID)
{
    setColour (pointerColourId, Colours::grey);
    setColour (knobColourId, Colours::white);

    // Last: this delivers the current value, which needs everything above in place.
    attachment.setListener (this);
}

Zentrove_Knob::~Zentrove_Knob()
{
    attachment.setListener (nullptr);
}

void Zentrove_Knob::enableSnapToSteps()
{
    snapToSteps = true;
}

void Zentrove_Knob::enableCentreMark()
{
    showCentreMark = true;
}

void Zentrove_Knob::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Zentrove_Knob::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

float Zentrove_Knob::getShownValue() const
{
    const auto numSteps = attachment.getNumSteps();

    if (! snapToSteps || numSteps < 2)
        return value;

    const auto intervals = static_cast<float> (numSteps - 1);
    return std::round (value * intervals) / intervals;
}

void Zentrove_Knob::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto shownValue = getShownValue();

    g.setColour (findColour (knobColourId));

    if (outlineStyle)
    {
        g.drawEllipse (7.0f, 7.0f, w - 14.0f, h - 14.0f, 2.0f);
        return;
    }

    g.fillEllipse (7.0f, 7.0f, w - 14.0f, h - 14.0f);
    g.fillRoundedRectangle (9.0f, h - 13.0f, 2.0f, 2.0f, 1.0f);
    g.fillRoundedRectangle (w - 11.0f, h - 13.0f, 2.0f, 2.0f, 1.0f);

    if (showCentreMark)
        g.fillRoundedRectangle (w / 2.0f - 1.0f, 1.0f, 2.0f, 2.0f, 1.0f);

    g.setColour (findColour (pointerColourId));
    g.addTransform (juce::AffineTransform::rotation (shownValue * pointerTravel, w / 2.0f, h / 2.0f));
    g.fillEllipse (16.0f, h - 24.0f, 8.0f, 8.0f);
}

void Zentrove_Knob::mouseDown (const juce::MouseEvent& event)
{
    lastDragY = event.position.y;
    attachment.beginGesture();

    if (event.getNumberOfClicks() > 1 || event.mods.isAltDown())
    {
        resetPending = 1.0f;
        attachment.resetToDefault();
    }

    tellListeners();
}

void Zentrove_Knob::mouseDrag (const juce::MouseEvent& event)
{
    if (resetPending == 0.0f)
    {
        // Counted from the previous event, so travel past an end is lost and coming back
        // moves the knob at once.
        const auto delta = lastDragY - event.position.y;
        lastDragY = event.position.y;

        const auto step = outlineStyle ? coarseStep : (event.mods.isShiftDown() ? fineStep : normalStep);
        value = juce::jmax (0.0f, juce::jmin (1.0f, value + step * delta));
        repaint();
        attachment.setNormalisedValue (value);
    }

    tellListeners();
}

void Zentrove_Knob::mouseUp (const juce::MouseEvent&)
{
    resetPending = 0.0f;
    attachment.endGesture();
    tellListeners();
}

void Zentrove_Knob::parameterChanged (juce::RangedAudioParameter* parameter, float newValue)
{
    value = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (newValue));
    repaint();
}

void Zentrove_Knob::tellListeners()
{
    // A listener may delete this knob; the checker stops the calls then.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& listener) { listener.knobInteracted (this); });
}
} // namespace zentrove
