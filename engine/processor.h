#pragma once

#include "presets/preference_manager.h"
#include "presets/preset_manager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class ZentroveTemplateAudioProcessor : public juce::AudioProcessor
{
public:
    ZentroveTemplateAudioProcessor();
    ~ZentroveTemplateAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState& getValueTreeState();
    zentrove::PresetManager& getPresetManager();
    zentrove::PreferenceManager& getPreferenceManager();

    // Host tempo in beats per minute: written by the audio thread, read by the editor.
    std::atomic<float> currentBpm { 120.0f };

private:
    juce::AudioProcessorValueTreeState valueTreeState;
    // Holds a reference to the tree: declared after it, so destroyed before it.
    zentrove::PresetManager presetManager;
    zentrove::PreferenceManager preferenceManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentroveTemplateAudioProcessor)
};
