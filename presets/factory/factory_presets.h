#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace zentrove
{
// A preset shipped with the plug-in: its name and the real values it gives; every parameter it
// does not list keeps its default.
struct FactoryPreset
{
    juce::String name;
    std::vector<std::pair<juce::String, float>> values;
};

const std::vector<FactoryPreset>& getFactoryPresets();

// Writes every factory preset into the folder (created if needed) as "<name>.zt", each through a
// processor's own preset manager, so that the files are exactly what the plug-in saves.
juce::Result writeFactoryPresets (const juce::File& folder);
} // namespace zentrove
