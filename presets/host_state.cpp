#include "common/constants.h"
#include "engine/processor.h"
#include "presets/preset_manager.h"
#include "presets/xml_parsing.h"

namespace zentrove
{
namespace
{
    const juce::Identifier presetPathAttribute { "presetPath" };

    // JUCE's getXmlFromBinary (a magic number, the text's length, the text, read up to the end of
    // the data at most), with the text parsed by the parsing that refuses what JUCE's parser
    // cannot take safely.
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magicNumber = 0x21324356;

        if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
            return nullptr;

        const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

        if (storedLength <= 0)
            return nullptr;

        const auto* text = static_cast<const char*> (data) + 8;
        return parseXmlDocument (juce::String::fromUTF8 (text, juce::jmin (sizeInBytes - 8, storedLength)));
    }
} // namespace

juce::XmlElement PresetManager::getStateXml()
{
    juce::XmlElement root (kManufacturer);
    root.addChildElement (createParameterXml().release());
    root.setAttribute (presetPathAttribute, getPresetPath());
    return root;
}

void PresetManager::setStateXml (const juce::XmlElement* state)
{
    if (state == nullptr || state->getTagName() != kManufacturer)
        return;

    // A state without parameters still names its preset.
    applyParameterXml (*state);

    const auto storedPath = state->getStringAttribute (presetPathAttribute);

    // The preset file is not read again: the state already holds the parameters.
    if (storedPath.isNotEmpty())
        setPresetPath (storedPath);
}
} // namespace zentrove

void ZentroveTemplateAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (presetManager.getStateXml(), destData);
}

void ZentroveTemplateAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = zentrove::readStateXml (data, sizeInBytes);
    presetManager.setStateXml (state.get());
}
