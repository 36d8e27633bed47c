/*
 * Builds the plug-in window around a single panel and applies the stored scale to it. The panel is
 * laid out at its base size, and resized() scales it by a transform, so drawing and mouse
 * positions follow the scale together while the panel's own coordinates stay unscaled.
 */
#include "editor/plugin_editor.h"

#include "editor/colours.h"
#include "engine/processor.h"

#include <limits>

ZentroveTemplateAudioProcessorEditor::ZentroveTemplateAudioProcessorEditor (ZentroveTemplateAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      editorInfo { this, 516, 426, 1.0f, 0.2f, 0.8f, 2.0f },
      editorPanel (processorToEdit, editorInfo)
{
    editorPanel.setBounds (0, 0, editorInfo.baseWidth, editorInfo.baseHeight);
    addAndMakeVisible (editorPanel);

    // A stored value beyond float's range would not convert; it stands for the upper limit.
    constexpr auto largestFloat = static_cast<double> (std::numeric_limits<float>::max());
    const auto storedScale = audioProcessor.getPreferenceManager().getPreference ("EditorScale", 1.0);
    editorInfo.setScale (static_cast<float> (juce::jlimit (-largestFloat, largestFloat, storedScale)));
}

ZentroveTemplateAudioProcessorEditor::~ZentroveTemplateAudioProcessorEditor() = default;

void ZentroveTemplateAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (zentrove::Colours::background);
}

void ZentroveTemplateAudioProcessorEditor::resized()
{
    // This replaces the previous transform instead of adding to it, so repeated calls at scale 2
    // still give 2, not 4.
    editorPanel.setTransform (juce::AffineTransform::scale (editorInfo.scale));
}

void ZentroveTemplateAudioProcessorEditor::parameterChanged (const juce::String&, float)
{
    const juce::MessageManagerLock lock;
}
