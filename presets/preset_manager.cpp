#include "presets/preset_manager.h"

#include "common/constants.h"
#include "presets/number_text.h"
#include "presets/preset_warning.h"
#include "presets/xml_parsing.h"

#include <cmath>

namespace zentrove
{
namespace
{
    // The tree's type is spelled out rather than read from the tree, which the host's state thread
    // may be replacing at the same moment.
    const juce::Identifier parameterTreeType { "Parameters" };
    const juce::Identifier parameterElementType { "PARAM" };
    const juce::Identifier parameterIdAttribute { "id" };
    const juce::Identifier parameterValueAttribute { "value" };

    // An element may repeat an attribute. The parameters take the first value while the tree would
    // be written with the last, so a state saved afterwards would not restore what was in force.
    void removeRepeatedAttributes (juce::ValueTree& tree)
    {
        juce::NamedValueSet firstValues;

        for (int index = 0; index < tree.getNumProperties(); ++index)
        {
            const auto name = tree.getPropertyName (index);

            if (! firstValues.contains (name))
                firstValues.set (name, tree.getProperty (name));
        }

        if (firstValues.size() != tree.getNumProperties())
        {
            tree.removeAllProperties (nullptr);

            for (const auto& property : firstValues)
                tree.setProperty (property.name, property.value, nullptr);
        }

        for (auto child : tree)
            removeRepeatedAttributes (child);
    }

    // Every value is read as a number by JUCE, whose reading of a long exponent is undefined.
    void boundExponentsOfValues (juce::ValueTree& parameters)
    {
        for (auto element : parameters)
        {
            const auto value = element.getProperty (parameterValueAttribute);

            if (value.isString())
                element.setProperty (parameterValueAttribute, withBoundedExponents (value.toString()), nullptr);
        }
    }

    // JUCE reads "nan" as a number and would pass it on to the parameter; such an element is
    // treated as one that does not name its parameter.
    void removeNotANumberValues (juce::ValueTree& parameters)
    {
        for (auto index = parameters.getNumChildren(); --index >= 0;)
        {
            const auto element = parameters.getChild (index);

            if (element.hasProperty (parameterValueAttribute)
                && std::isnan (static_cast<double> (element.getProperty (parameterValueAttribute))))
                parameters.removeChild (index, nullptr);
        }
    }

    // Several elements may name one parameter. The framework binds the parameter to the last of
    // them, so the earlier ones would be saved again beside it.
    void removeRepeatedParameters (juce::ValueTree& parameters, const juce::AudioProcessorValueTreeState& tree)
    {
        juce::StringArray laterIDs;

        for (auto index = parameters.getNumChildren(); --index >= 0;)
        {
            const auto parameterID = parameters.getChild (index).getProperty (parameterIdAttribute).toString();

            if (tree.getParameter (parameterID) == nullptr)
                continue;

            if (laterIDs.contains (parameterID))
                parameters.removeChild (index, nullptr);
            else
                laterIDs.add (parameterID);
        }
    }

    // A parameter that a new tree does not move (a value beyond the range while the parameter
    // already stands at that end, an empty value, "inf") leaves the tree with the text it was
    // given; the tree is made to hold the parameters' own values, so that the next save says what
    // the plug-in holds. Goes through the framework's copy and replacement, which take its lock.
    void writeParameterValuesIntoTree (juce::AudioProcessorValueTreeState& tree)
    {
        auto state = tree.copyState();

        for (auto element : state)
            if (const auto* value = tree.getRawParameterValue (element.getProperty (parameterIdAttribute).toString()))
                element.setProperty (parameterValueAttribute, static_cast<double> (value->load()), nullptr);

        tree.replaceState (state);
    }

    // The framework resets every parameter that a new tree does not name to its default; naming
    // each of them with its current value lets it keep that value.
    void addCurrentValuesOfUnnamedParameters (juce::ValueTree& parameters, juce::AudioProcessorValueTreeState& tree)
    {
        for (auto* parameter : tree.processor.getParameters())
        {
            const auto& parameterID = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();

            if (parameters.getChildWithProperty (parameterIdAttribute, parameterID).isValid())
                continue;

            const auto currentValue = static_cast<double> (tree.getRawParameterValue (parameterID)->load());
            parameters.appendChild (juce::ValueTree (parameterElementType,
                                                     { { parameterIdAttribute, parameterID },
                                                       { parameterValueAttribute, currentValue } }),
                                    nullptr);
        }
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree)
    : valueTreeState (parameterTree),
      presetPath (kDefaultPresetPath)
{
}

juce::Array<juce::File> PresetManager::getPresetList() const
{
    return juce::File (getPresetPath()).getParentDirectory().findChildFiles (juce::File::findFiles, false, kPresetExtension);
}

void PresetManager::loadPreset (const juce::File& file)
{
    loadPresetFile (file);
}

void PresetManager::savePreset (const juce::File& file)
{
    juce::XmlElement root (kManufacturer);
    root.setAttribute ("product", kProductName);
    root.setAttribute ("version", kProductVersion);
    root.addChildElement (createParameterXml().release());

    // A save that fails in silence would let the user believe the preset is kept.
    if (! root.writeTo (file))
    {
        showPresetWarning ("Unable to write preset \"" + file.getFullPathName()
                           + "\": the file could not be written. Please choose a folder that exists and can be written to.");
        return;
    }

    setPresetPath (file.getFullPathName());
}

void PresetManager::showAlertForPreset (const juce::String& presetName)
{
    showPresetWarning ("Unable to read data from preset \"" + presetName
                       + "\": incompatible format. Please remove this file from the preset folder.");
}

void PresetManager::setPresetPath (const juce::String& path)
{
    {
        const juce::ScopedLock lock (presetPathLock);
        presetPath = path;
    }

    sendChangeMessage();
}

juce::String PresetManager::getPresetName() const
{
    return juce::File (getPresetPath()).getFileNameWithoutExtension();
}

void PresetManager::loadNextPreset()
{
    loadNeighbouringPreset (1);
}

void PresetManager::loadPreviousPreset()
{
    loadNeighbouringPreset (-1);
}

PresetManager::LoadOutcome PresetManager::loadPresetFile (const juce::File& file)
{
    // Read as text first: JUCE's parser would take the file's bytes unchecked.
    const auto root = parseXmlDocument (file.loadFileAsString());

    if (root == nullptr)
        return LoadOutcome::unusable;

    if (root->getTagName() != kManufacturer || root->getStringAttribute ("product") != kProductName)
    {
        showAlertForPreset (file.getFileNameWithoutExtension());
        return LoadOutcome::foreign;
    }

    if (! applyParameterXml (*root))
        return LoadOutcome::unusable;

    setPresetPath (file.getFullPathName());
    return LoadOutcome::loaded;
}

juce::String PresetManager::getPresetPath() const
{
    const juce::ScopedLock lock (presetPathLock);
    return presetPath;
}

void PresetManager::loadNeighbouringPreset (int step)
{
    auto presets = getPresetList();
    presets.sort();

    const auto index = presets.indexOf (juce::File (getPresetPath()));

    if (index < 0)
    {
        loadPreset (juce::File (kDefaultPresetPath));
        return;
    }

    // A file that cannot be used is stepped past, each at most once, so that one broken file does
    // not hold the user at the current preset. A foreign file stops the step with its warning.
    const auto count = presets.size();

    for (int distance = 1; distance <= count; ++distance)
    {
        const auto& candidate = presets.getReference (((index + step * distance) % count + count) % count);

        if (loadPresetFile (candidate) != LoadOutcome::unusable)
            return;
    }
}

std::unique_ptr<juce::XmlElement> PresetManager::createParameterXml()
{
    // copyState first copies in the values the framework has not yet taken into the tree, so a
    // change made just before saving is kept.
    return valueTreeState.copyState().createXml();
}

bool PresetManager::applyParameterXml (const juce::XmlElement& root)
{
    const auto* parameterXml = root.getChildByName (parameterTreeType);

    if (parameterXml == nullptr)
        return false;

    auto parameters = juce::ValueTree::fromXml (*parameterXml);
    removeRepeatedAttributes (parameters);
    boundExponentsOfValues (parameters);
    removeNotANumberValues (parameters);
    removeRepeatedParameters (parameters, valueTreeState);
    addCurrentValuesOfUnnamedParameters (parameters, valueTreeState);
    valueTreeState.replaceState (parameters);
    writeParameterValuesIntoTree (valueTreeState);
    return true;
}
} // namespace zentrove
