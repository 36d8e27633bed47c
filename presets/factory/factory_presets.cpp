#include "presets/factory/factory_presets.h"

#include "common/constants.h"
#include "engine/processor.h"
#include "presets/preset_warning.h"

#include <cmath>

namespace zentrove
{
namespace
{
    // Choice parameters take the index of their choice.
    constexpr float modeUp = 0.0f;
    constexpr float fadeRound = 1.0f;

    juce::Result writePreset (const FactoryPreset& preset, const juce::File& folder)
    {
        ZentroveTemplateAudioProcessor processor;
        auto& tree = processor.getValueTreeState();

        for (const auto& [parameterID, value] : preset.values)
        {
            auto* parameter = tree.getParameter (parameterID);

            if (parameter == nullptr)
                return juce::Result::fail (preset.name + ": no parameter \"" + parameterID + "\"");

            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

            // A value the parameter clamps or snaps is a mistake in the table.
            if (std::abs (tree.getRawParameterValue (parameterID)->load() - value) > 1.0e-4f * (1.0f + std::abs (value)))
                return juce::Result::fail (preset.name + ": " + parameterID + " cannot hold " + juce::String (value));
        }

        // A failed save shows up as the preset manager's warning.
        processor.getPresetManager().savePreset (folder.getChildFile (preset.name + ".zt"));
        return juce::Result::ok();
    }
} // namespace

const std::vector<FactoryPreset>& getFactoryPresets()
{
    static const std::vector<FactoryPreset> presets {
        { "Default", {} },
        // One short, slightly dark repeat, as off the back wall of a small room.
        { "Slapback",
          { { kParameter_Bounces, 1.0f },
            { kParameter_TimeN, 1.0f },
            { kParameter_TimeD, 16.0f },
            { kParameter_Fade, fadeRound },
            { kParameter_Feedback, 0.0f },
            { kParameter_Damping, -25.0f },
            { kParameter_Return, 70.0f } } },
        // Two whole notes of many bounces that crowd closer together, spread across the field.
        { "Long Shrinking Round",
          { { kParameter_Bounces, 24.0f },
            { kParameter_TimeN, 2.0f },
            { kParameter_TimeD, 1.0f },
            { kParameter_Feedback, 55.0f },
            { kParameter_Damping, -20.0f },
            { kParameter_Spread, 50.0f },
            { kParameter_Return, 45.0f } } },
        // Bounces that drift apart over one bar, thinning out as they go.
        { "Growing Up",
          { { kParameter_Bounces, 8.0f },
            { kParameter_TimeN, 1.0f },
            { kParameter_TimeD, 1.0f },
            { kParameter_Mode, modeUp },
            { kParameter_Feedback, 30.0f },
            { kParameter_Damping, 25.0f },
            { kParameter_Spread, -70.0f },
            { kParameter_Return, 55.0f } } },
        // Dotted-quarter repeats that keep coming back darker, with a slow wobble.
        { "Dark Dub Feedback",
          { { kParameter_Bounces, 3.0f },
            { kParameter_TimeN, 3.0f },
            { kParameter_TimeD, 8.0f },
            { kParameter_Fade, fadeRound },
            { kParameter_Feedback, 88.0f },
            { kParameter_Damping, -60.0f },
            { kParameter_Spread, 35.0f },
            { kParameter_Frequency, 0.4f },
            { kParameter_Depth, 6.0f },
            { kParameter_Send, 80.0f },
            { kParameter_Return, 60.0f } } },
        // A few close, deeply modulated repeats, left and right moving in opposite phase.
        { "Wide Chorus Echo",
          { { kParameter_Bounces, 4.0f },
            { kParameter_TimeN, 1.0f },
            { kParameter_TimeD, 16.0f },
            { kParameter_Feedback, 25.0f },
            { kParameter_Damping, -10.0f },
            { kParameter_Spread, 100.0f },
            { kParameter_Frequency, 1.5f },
            { kParameter_Depth, 40.0f },
            { kParameter_Stereo, 100.0f },
            { kParameter_Return, 65.0f } } },
    };

    return presets;
}

juce::Result writeFactoryPresets (const juce::File& folder)
{
    if (auto created = folder.createDirectory(); created.failed())
        return created;

    juce::String warning;
    setPresetWarningHandler ([&warning] (const juce::MessageBoxOptions& options) { warning = options.getMessage(); });

    auto result = juce::Result::ok();

    for (const auto& preset : getFactoryPresets())
    {
        result = writePreset (preset, folder);

        if (warning.isNotEmpty())
            result = juce::Result::fail (warning);

        if (result.failed())
            break;
    }

    setPresetWarningHandler ({});
    return result;
}
} // namespace zentrove
