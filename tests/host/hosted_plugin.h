#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace veilcast::host
{
// The shared library inside the bundle built in this tree, and the bundle folder itself.
juce::File builtBinary();
juce::File builtBundle();

// What JUCE's VST3 hosting reads from the bundle without creating an instance for audio.
juce::PluginDescription describeBuiltPlugin();

// A fresh instance of the built plug-in, created as a host creates one (not yet prepared).
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate = 48000.0, int blockSize = 512);

// The plug-in's parameter at a host index; fails the calling test when it is missing.
juce::AudioProcessorParameter& parameterAt (juce::AudioPluginInstance& instance, int index);

// The plug-in's own state XML inside a host state of JUCE's VST3 hosting (base64 text of the
// component's state), null when there is none; and the host state with that XML replaced.
std::unique_ptr<juce::XmlElement> pluginStateIn (const juce::MemoryBlock& hostState);
juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostState, const juce::XmlElement& pluginState);

// A transport that reports a fixed tempo, or none at all.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (std::optional<double> beatsPerMinute);

    juce::Optional<PositionInfo> getPosition() const override;

private:
    std::optional<double> bpm;
};
} // namespace veilcast::host
