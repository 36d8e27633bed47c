/*
 * Ties one tree parameter to one control through a JUCE attachment that exists only if the ID was
 * found, which is why the other methods test that pointer before touching the parameter. A
 * control's write goes through setNormalisedValue to JUCE, and the change returns through
 * parameterChangeCallback to the listener as a plain value.
 */
#include "editor/parameter_attachment.h"

namespace zentrove
{
Zentrove_ParameterAttachment::Zentrove_ParameterAttachment (juce::AudioProcessorValueTreeState& tree,
                                                            const juce::String& parameterID)
    : parameter (tree.getParameter (parameterID))
{
    if (parameter != nullptr)
        parameterAttachment = std::make_unique<juce::ParameterAttachment> (
            *parameter, [this] (float value) { parameterChangeCallback (value); }, nullptr);
}

Zentrove_ParameterAttachment::~Zentrove_ParameterAttachment()
{
    // Dropping JUCE's attachment first also discards an update that is still on its way.
    parameterAttachment.reset();
    listener = nullptr;
}

void Zentrove_ParameterAttachment::setListener (Zentrove_ParameterListener* newListener)
{
    // Stored before the initial update, since that update reaches the control through this
    // pointer. Null only detaches.
    listener = newListener;

    if (parameterAttachment != nullptr && listener != nullptr)
        parameterAttachment->sendInitialUpdate();
}

void Zentrove_ParameterAttachment::setNormalisedValue (float normalisedValue)
{
    if (parameterAttachment == nullptr)
        return;

    // Integer and choice parameters round to a whole value here; continuous ones only clamp.
    const auto& range = parameter->getNormalisableRange();
    // On a linear range of 1 to 16 in whole steps, 0.25 becomes 4.75 and snaps to 5.
    const auto plainValue = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
    // JUCE skips a write that equals the current value, so a drag smaller than one step causes no
    // callback that would overwrite the control's own running position.
    parameterAttachment->setValueAsPartOfGesture (plainValue);
}

void Zentrove_ParameterAttachment::resetToDefault()
{
    // JUCE gives the default in normalised form, so it takes the same path as a drag.
    if (parameterAttachment != nullptr)
        setNormalisedValue (parameter->getDefaultValue());
}

void Zentrove_ParameterAttachment::beginGesture()
{
    if (parameterAttachment != nullptr)
        parameterAttachment->beginGesture();
}

void Zentrove_ParameterAttachment::endGesture()
{
    if (parameterAttachment != nullptr)
        parameterAttachment->endGesture();
}

int Zentrove_ParameterAttachment::getNumSteps() const
{
    return parameterAttachment != nullptr ? parameter->getNumSteps() : 0;
}

juce::String Zentrove_ParameterAttachment::getParameterID() const
{
    return parameterAttachment != nullptr ? parameter->getParameterID() : juce::String();
}

void Zentrove_ParameterAttachment::parameterChangeCallback (float value)
{
    if (parameterAttachment != nullptr && listener != nullptr)
        listener->parameterChanged (parameter, value);
}
} // namespace zentrove
