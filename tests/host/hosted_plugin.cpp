/*
 * Loads the built VST3 bundle through JUCE's hosting and gives the tests access to its parameters
 * and saved state. The binary's path is fixed at compile time; the bundle is found from it, then
 * described, then instantiated. A failed load or state rewrite is recorded as a test failure and
 * still returns null or an empty block, so callers must check the result before using it.
 */
#include "tests/host/hosted_plugin.h"

#include <gtest/gtest.h>

namespace veilcast::host
{
juce::File builtBinary()
{
    return juce::File (VEILCAST_VST3_BINARY);
}

juce::File builtBundle()
{
    // <bundle>/Contents/<architecture>/<binary>
    return builtBinary().getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::PluginDescription describeBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, builtBundle().getFullPathName());

    // Exactly one type is expected. Zero means the bundle could not be found or read as a plug-in,
    // and with more than one the choice would be unclear.
    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one plug-in in " << builtBundle().getFullPathName() << ", found " << found.size();
        return {};
    }

    // Returned as a copy, because the array deletes its descriptions when this function ends.
    return *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describeBuiltPlugin(), sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "the host could not create the plug-in: " << error;

    return instance;
}

// A reference cannot be null, so a bad index throws. GoogleTest reports the exception as a failure
// on the test thread, but one that escapes a std::thread ends the process.
juce::AudioProcessorParameter& parameterAt (juce::AudioPluginInstance& instance, int index)
{
    const auto& parameters = instance.getParameters();
    if (! juce::isPositiveAndBelow (index, parameters.size()))
        throw std::out_of_range ("no parameter at host index " + std::to_string (index));

    return *parameters.getUnchecked (index);
}

// Decodes two layers, the outer XML and then the base64 text. The result is null if either layer
// is unreadable or the element is missing, and no test failure is recorded.
std::unique_ptr<juce::XmlElement> pluginStateIn (const juce::MemoryBlock& hostState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    const auto* element = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    if (element == nullptr)
        return nullptr;

    juce::MemoryBlock component;
    component.fromBase64Encoding (element->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), static_cast<int> (component.getSize()));
}

// Works on a parsed copy, so the given host state stays as it was and the other elements are
// carried over.
juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostState, const juce::XmlElement& pluginState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    auto* element = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    if (element == nullptr)
    {
        ADD_FAILURE() << "the host state holds no component state";
        return {};
    }

    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (pluginState, component);
    // Clearing comes first, since adding text appends to what is there.
    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock rewritten;
    juce::AudioProcessor::copyXmlToBinary (*xml, rewritten);
    return rewritten;
}

FixedTempoPlayHead::FixedTempoPlayHead (std::optional<double> beatsPerMinute)
    : bpm (beatsPerMinute)
{
}

// Without a tempo the position still says playing but leaves the BPM unset, so the plug-in sees a
// host that reports none.
juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempoPlayHead::getPosition() const
{
    PositionInfo position;
    position.setIsPlaying (true);
    if (bpm.has_value())
        position.setBpm (*bpm);
    return position;
}
} // namespace veilcast::host
