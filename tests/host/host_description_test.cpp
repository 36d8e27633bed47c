/*
 * Checks what a host learns from the built plug-in without playing audio through it: its
 * description, its parameters and their texts, the channel layouts it takes and its answers about
 * MIDI, tail, editor and buses. Each test that needs an instance loads its own, so values set in
 * one test don't reach another. Parameters are addressed by host index, 0 to 13 for the plug-in's
 * own and 14 for the bypass, so a change in their order breaks these tests.
 */
#include "tests/host/hosted_plugin.h"

#include <gtest/gtest.h>

namespace
{
using veilcast::host::describeBuiltPlugin;
using veilcast::host::loadBuiltPlugin;
using veilcast::host::parameterAt;

TEST (HostedPlugin, DescribesItselfToTheHost)
{
    const auto description = describeBuiltPlugin();
    // The texts are compared exactly, so a new name, category or version in the plug-in has to be
    // entered here too.
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Veilcast v2");
    EXPECT_EQ (description.manufacturerName, "Zentrove");
    EXPECT_EQ (description.category, "Fx|Delay");
    EXPECT_EQ (description.version, "2.0.3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostedPlugin, ShowsFourteenParametersAndTheClientsBypass)
{
    struct Row
    {
        const char* id;
        const char* name;
        const char* defaultText;
    };

    // In the order of the host's indices: row 5 is compared with parameter 5. The default texts
    // are those of a newly loaded instance.
    const Row rows[] = {
        { "Bounces", "Bounces", "12" },
        { "TimeNumerator", "Time Numerator", "8" },
        { "TimeDenominator", "Time Denominator", "8" },
        { "Mode", "Mode", "Down" },
        { "Fade", "Fade", "Bounce" },
        { "Feedback", "Feedback", "50.0 %" },
        { "Damping", "Damping", "0.0 %" },
        { "Spread", "Spread", "0.0 %" },
        { "Frequency", "Frequency", "2.50 Hz" },
        { "Depth", "Depth", "0.0 %" },
        { "Stereo", "Stereo", "0.0 %" },
        { "Input", "Input", "100.0 %" },
        { "Send", "Send", "100.0 %" },
        { "Return", "Return", "50.0 %" },
    };

    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    // The fourteen rows and the bypass. This stops the test before the code below asks for an
    // index that isn't there.
    ASSERT_EQ (instance->getParameters().size(), 15);

    for (int index = 0; index < 14; ++index)
    {
        SCOPED_TRACE (rows[index].id);
        // The parameter ID is only reachable through the hosted parameter type.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameterAt (*instance, index));
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (100), rows[index].name);
        EXPECT_EQ (parameter->getCurrentValueAsText(), rows[index].defaultText);
        // The unit is already part of the value text, as in \"2.50 Hz\", so a label would make a
        // host show it twice.
        EXPECT_TRUE (parameter->getLabel().isEmpty());
        EXPECT_TRUE (parameter->isAutomatable());
        // The host identifies each parameter by the hash of its ID with the top bit cleared.
        const auto expectedId = static_cast<juce::uint32> (juce::String (rows[index].id).hashCode()) & 0x7fffffffu;
        // IDs are compared as decimal text. The hash is a signed int, so it is made unsigned and
        // cut to 31 bits before it is turned into text.
        EXPECT_EQ (parameter->getParameterID(), juce::String (expectedId));
    }

    auto* bypass = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameterAt (*instance, 14));
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_EQ (bypass->getParameterID(), juce::String (0x62797073u)); // 'byps'
    EXPECT_EQ (instance->getBypassParameter(), bypass);
}

TEST (HostedPlugin, ValueTextsFollowTheHostsValues)
{
    struct Change
    {
        int index;
        float normalised;
        const char* text;
    };

    // Spread runs from - 100 % to + 100 %, so 0.625 gives -100 + 0.625 * 200 = + 25.0 %. Return
    // follows a quadratic curve, so 0.5 gives 0.5 * 0.5 = 25.0 %.
    const Change changes[] = {
        { 0, 1.0f, "32" },
        { 3, 0.0f, "Up" },
        { 4, 1.0f, "Round" },
        { 6, 0.0f, "- 100.0 %" },
        { 7, 0.625f, "+ 25.0 %" },
        { 8, 1.0f, "10.0 Hz" },
        { 13, 0.5f, "25.0 %" },
    };

    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.text);
        auto& parameter = parameterAt (*instance, change.index);
        // getText formats a value without setting it. The same text has to come back once the
        // parameter really holds that value, so both ways are checked.
        EXPECT_EQ (parameter.getText (change.normalised, 100), change.text);
        parameter.setValueNotifyingHost (change.normalised);
        EXPECT_EQ (parameter.getCurrentValueAsText(), change.text);
    }
}

TEST (HostedPlugin, AcceptsTheThreeLayoutsAndRefusesTheRest)
{
    struct LayoutCase
    {
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
        bool supported;
    };

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    // Mono may widen to stereo, but stereo does not fold down to mono, and more than two channels
    // on either side are refused.
    const LayoutCase cases[] = {
        { mono, mono, true },
        { mono, stereo, true },
        { stereo, stereo, true },
        { stereo, mono, false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
        { stereo, juce::AudioChannelSet::createLCR(), false },
    };

    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);

    for (const auto& example : cases)
    {
        SCOPED_TRACE ((example.input.getDescription() + " -> " + example.output.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (example.input);
        layout.outputBuses.add (example.output);
        // This only asks about the layout and does not apply it, so one instance serves every
        // case.
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), example.supported);
    }
}

TEST (HostedPlugin, AnswersLikeAnEffect)
{
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Veilcast v2");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_DOUBLE_EQ (instance->getTailLengthSeconds(), 300.0);
    EXPECT_TRUE (instance->hasEditor());
    // true counts the input buses and false the output buses; one of each means there is no
    // side-chain.
    EXPECT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBusCount (false), 1);
}
} // namespace
