/*
 * Saves and restores plug-in state as a host does and checks that parameters and preset path
 * survive both a good and a damaged state. A host state is nested: JUCE's binary XML holds an
 * IComponent element, whose base64 text decodes to the plug-in's own XML in the same binary form.
 * The helpers open these layers or swap the inner one, so a test can edit or damage the plug-in's
 * part while the outer layer stays readable.
 */
#include "tests/host/hosted_plugin.h"

#include <gtest/gtest.h>

namespace
{
using veilcast::host::loadBuiltPlugin;
using veilcast::host::parameterAt;

// Normalised values for the fourteen parameters, none of them a default; the discrete ones sit
// exactly on a step.
const float hostValues[] = { 19.0f / 31.0f, 2.0f / 15.0f, 3.0f / 15.0f, 0.0f, 1.0f, 0.3f, 0.2f,
                             0.9f, 0.75f, 0.6f, 0.45f, 0.8f, 0.55f, 0.25f };

juce::MemoryBlock hostState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

void restoreHostState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// JUCE's host keeps what the plug-in's component wrote as base64 text inside its own XML.
juce::MemoryBlock componentState (const juce::MemoryBlock& state)
{
    // Stays empty when the outer XML cannot be read or has no IComponent element, so callers get
    // an empty block instead of an error.
    juce::MemoryBlock component;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        if (const auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

// Replaces the text of the IComponent element and keeps the rest of the outer XML. Without that
// element it records a test failure and returns an empty block.
juce::MemoryBlock withComponentState (const juce::MemoryBlock& state, const juce::MemoryBlock& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
    {
        ADD_FAILURE() << "the host state holds no component state";
        return {};
    }

    auto* element = xml->getChildByName ("IComponent");
    // The old text has to go first, since addTextElement appends and the two base64 strings would
    // run together.
    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock rewritten;
    juce::AudioProcessor::copyXmlToBinary (*xml, rewritten);
    return rewritten;
}

// The plug-in's own state inside the component state.
std::unique_ptr<juce::XmlElement> pluginStateXml (const juce::MemoryBlock& state)
{
    const auto component = componentState (state);
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), static_cast<int> (component.getSize()));
}

// A missing plug-in state gives a marker text, which tells it apart in a failure message from a
// state without the attribute, which gives an empty string.
juce::String presetPathIn (const juce::MemoryBlock& state)
{
    const auto xml = pluginStateXml (state);
    return xml != nullptr ? xml->getStringAttribute ("presetPath") : juce::String ("(no plug-in state)");
}

TEST (HostedState, EveryParameterAndThePresetComeBackInAFreshInstance)
{
    auto original = loadBuiltPlugin();
    ASSERT_NE (original, nullptr);
    EXPECT_EQ (presetPathIn (hostState (*original)), "~/.local/share/Zentrove/Veilcast v2/Presets/Factory/Default.zt");

    for (int index = 0; index < 14; ++index)
        parameterAt (*original, index).setValueNotifyingHost (hostValues[index]);

    // Saved at once, with no turn of the message loop for the plug-in to catch up.
    const auto saved = hostState (*original);

    // As if the project had been saved while a user preset was loaded.
    auto pluginState = pluginStateXml (saved);
    ASSERT_NE (pluginState, nullptr);
    pluginState->setAttribute ("presetPath", "/presets/User/Hosted Take.zt");
    juce::MemoryBlock pluginBlock;
    juce::AudioProcessor::copyXmlToBinary (*pluginState, pluginBlock);

    // The second instance has not been given these values, so they can reach it only through the
    // restored state.
    auto restored = loadBuiltPlugin();
    ASSERT_NE (restored, nullptr);
    restoreHostState (*restored, withComponentState (saved, pluginBlock));

    for (int index = 0; index < 14; ++index)
        EXPECT_NEAR (parameterAt (*restored, index).getValue(), hostValues[index], 1.0e-6f) << "parameter " << index;
    // The path is read by saving the restored instance again, which shows that the plug-in took it
    // over and writes it back.
    EXPECT_EQ (presetPathIn (hostState (*restored)), "/presets/User/Hosted Take.zt");
}

TEST (HostedState, AGarbageStateLeavesEverythingAsItWas)
{
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    for (int index = 0; index < 14; ++index)
        parameterAt (*instance, index).setValueNotifyingHost (hostValues[index]);
    const auto before = hostState (*instance);
    // Compared with itself later, so this test does not depend on what the default path is.
    const auto pathBefore = presetPathIn (before);

    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random (4);
    juce::MemoryBlock noise (256);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // Well-formed XML with a plausible path and parameter under the wrong root name. A restore
    // that ignored the root could take over the path or the Feedback value, and the checks below
    // would show it.
    juce::XmlElement foreignXml ("Other");
    foreignXml.setAttribute ("presetPath", "/lost.zt");
    auto* feedback = foreignXml.createNewChildElement ("Parameters")->createNewChildElement ("PARAM");
    feedback->setAttribute ("id", "Feedback");
    feedback->setAttribute ("value", 10.0);
    juce::MemoryBlock foreignRoot;
    juce::AudioProcessor::copyXmlToBinary (foreignXml, foreignRoot);

    juce::MemoryOutputStream notXml;
    notXml.writeInt (0x21324356);
    // The second integer says 1000, far more than the bytes that follow, and the text breaks off
    // inside an attribute, so it cannot parse as XML.
    notXml.writeInt (1000);
    notXml << "<Zentrove presetPath=\"/lost.zt\"><Parameters><PARAM id=\"Feedback\" value=";

    const std::pair<const char*, juce::MemoryBlock> components[] = {
        { "noise", noise },
        { "foreign root", foreignRoot },
        { "broken XML", notXml.getMemoryBlock() },
    };

    for (const auto& [name, component] : components)
    {
        SCOPED_TRACE (name);
        // Each damaged component is put into the untouched state from before the loop, so the
        // cases do not mix. The instance is carried over, so it must still hold its values after
        // all three.
        restoreHostState (*instance, withComponentState (before, component));

        for (int index = 0; index < 14; ++index)
            EXPECT_NEAR (parameterAt (*instance, index).getValue(), hostValues[index], 1.0e-6f) << "parameter " << index;
        EXPECT_EQ (presetPathIn (hostState (*instance)), pathBefore);
    }
}
} // namespace
