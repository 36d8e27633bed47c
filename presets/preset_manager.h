#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zentrove
{
// Owns the current preset (the path of one preset file): lists and steps through the presets
// beside it, loads and saves preset files, and builds and applies the host state's XML.
// Everything runs on the message thread except the host-state calls, which run on the thread
// the host uses for its state.
class PresetManager : public juce::ChangeBroadcaster
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterTree);

    // The preset files in the current preset's folder, in the order the folder lists them.
    juce::Array<juce::File> getPresetList() const;

    void loadPreset (const juce::File& file);
    void savePreset (const juce::File& file);

    // The warning for a preset file written by something else.
    static void showAlertForPreset (const juce::String& presetName);

    void setPresetPath (const juce::String& path);
    // The current preset's path exactly as it was set (the default's begins with an unexpanded
    // "~/"); juce::File turns it into a full path.
    juce::String getPresetPath() const;
    juce::String getPresetName() const;

    void loadNextPreset();
    void loadPreviousPreset();

    // The host state: the current preset's path and the parameter tree.
    juce::XmlElement getStateXml();
    void setStateXml (const juce::XmlElement* state);

private:
    void loadNeighbouringPreset (int step);

    // The parameter tree with every parameter's current value, as a preset or host state holds it.
    std::unique_ptr<juce::XmlElement> createParameterXml();
    // Hands the "Parameters" child of a preset or host state to the tree; false when there is none.
    bool applyParameterXml (const juce::XmlElement& root);

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::String presetPath;
    // The host may ask for the state on its own thread while the message thread loads or saves.
    juce::CriticalSection presetPathLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace zentrove
