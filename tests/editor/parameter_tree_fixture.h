#pragma once

#include "engine/processor.h"

#include <gtest/gtest.h>

namespace veilcast::testing
{
// Controls under test bind to the parameter tree of a real processor.
class ParameterTreeTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& parameterID)
    {
        auto* found = tree.getParameter (parameterID);

        if (found == nullptr)
            throw std::invalid_argument ("no parameter " + parameterID.toStdString());

        return *found;
    }

    // As host automation does it, on the calling thread.
    void setPlain (const juce::String& parameterID, float plainValue)
    {
        auto& target = parameter (parameterID);
        target.setValueNotifyingHost (target.convertTo0to1 (plainValue));
    }

    float plain (const juce::String& parameterID)
    {
        auto& target = parameter (parameterID);
        return target.convertFrom0to1 (target.getValue());
    }

    ZentroveTemplateAudioProcessor processor;
    juce::AudioProcessorValueTreeState& tree { processor.getValueTreeState() };
};
} // namespace veilcast::testing
