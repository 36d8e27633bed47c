#pragma once

#include "editor/editor_info.h"
#include "editor/editor_panel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ZentroveTemplateAudioProcessor;

// The plug-in window: the background, and the panel scaled as a whole by the window's scale,
// which starts from the user's preference "EditorScale". The host cannot drag-resize it.
class ZentroveTemplateAudioProcessorEditor : public juce::AudioProcessorEditor,
                                             public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit ZentroveTemplateAudioProcessorEditor (ZentroveTemplateAudioProcessor& processorToEdit);
    ~ZentroveTemplateAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Never registered: the controls hear their parameters through their attachments only.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    ZentroveTemplateAudioProcessor& audioProcessor;
    zentrove::Zentrove_EditorInfo editorInfo;
    zentrove::Zentrove_Editor editorPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentroveTemplateAudioProcessorEditor)
};
