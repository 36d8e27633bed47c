/*
 * Checks the processor's fixed face to the host: its parameter list, answers to host queries,
 * accepted bus layouts, creation function and lack of file access during construction and
 * destruction. No audio is processed here. Where a test needs a processor it makes its own, so
 * changed state cannot leak from one test to the next. The parameter tests read the same objects
 * by two routes, the host's indexed list and the value tree's lookup by identifier. The recorder
 * is first shown to notice a read, which gives weight to the later check that it noticed nothing.
 */
#include "engine/processor.h"
#include "tests/support/file_access_recorder.h"

#include <gtest/gtest.h>

namespace
{
struct ParameterRow
{
    const char* id;
    const char* name;
    float start;
    float end;
    // Position from 0 to 1 after any curve in the range, so it need not be the linear fraction of
    // start and end.
    float defaultNormalised;
    // Includes the unit, since the parameters leave their label empty.
    const char* defaultText;
};

// Row order is the host index order, so moving a row is a change of that order. Linear rows follow
// (default - start) / (end - start): Bounces at 12 gives (12 - 1) / (32 - 1) = 11/31. Frequency
// and Return fit a quadratic curve instead: 0.25 + 9.75 * 0.48038447 squared is 2.5, and 100 *
// 0.70710677 squared is 50.
const ParameterRow parameterTable[] = {
    { "Bounces", "Bounces", 1.0f, 32.0f, 11.0f / 31.0f, "12" },
    { "TimeNumerator", "Time Numerator", 1.0f, 16.0f, 7.0f / 15.0f, "8" },
    { "TimeDenominator", "Time Denominator", 1.0f, 16.0f, 7.0f / 15.0f, "8" },
    { "Mode", "Mode", 0.0f, 1.0f, 1.0f, "Down" },
    { "Fade", "Fade", 0.0f, 1.0f, 0.0f, "Bounce" },
    { "Feedback", "Feedback", 0.0f, 100.0f, 0.5f, "50.0 %" },
    { "Damping", "Damping", -100.0f, 100.0f, 0.5f, "0.0 %" },
    { "Spread", "Spread", -100.0f, 100.0f, 0.5f, "0.0 %" },
    { "Frequency", "Frequency", 0.25f, 10.0f, 0.48038447f, "2.50 Hz" },
    { "Depth", "Depth", 0.0f, 100.0f, 0.0f, "0.0 %" },
    { "Stereo", "Stereo", 0.0f, 100.0f, 0.0f, "0.0 %" },
    { "Input", "Input", 0.0f, 100.0f, 1.0f, "100.0 %" },
    { "Send", "Send", 0.0f, 100.0f, 1.0f, "100.0 %" },
    { "Return", "Return", 0.0f, 100.0f, 0.70710677f, "50.0 %" },
};

TEST (ProcessorShell, PublishesTheFourteenParametersInHostOrder)
{
    ZentroveTemplateAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Must stop the test on a mismatch, because the loop uses the processor's count to index the
    // table and a fifteenth parameter would read past its end.
    ASSERT_EQ (parameters.size(), 14);

    for (int index = 0; index < parameters.size(); ++index)
    {
        SCOPED_TRACE (index);
        const auto& row = parameterTable[index];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterIndex(), index);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_TRUE (parameter->getLabel().isEmpty());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getNormalisableRange().start, row.start);
        EXPECT_EQ (parameter->getNormalisableRange().end, row.end);
        // The range ends are compared exactly because they are stored as given, while the default
        // passes through float arithmetic and needs a tolerance.
        EXPECT_NEAR (parameter->getDefaultValue(), row.defaultNormalised, 1.0e-6f);
        EXPECT_NEAR (parameter->getValue(), row.defaultNormalised, 1.0e-6f);
        EXPECT_EQ (parameter->getCurrentValueAsText(), row.defaultText);
        // Compares addresses: the tree has to hand out the very object the host sees, not an equal
        // one.
        EXPECT_EQ (processor.getValueTreeState().getParameter (row.id), parameter);
    }
}

TEST (ProcessorShell, KindsAndStepsOfTheDiscreteParameters)
{
    ZentroveTemplateAudioProcessor processor;
    auto& tree = processor.getValueTreeState();

    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (tree.getParameter ("Bounces")), nullptr);
    // Both ends count as steps: 32 - 1 + 1 = 32.
    EXPECT_EQ (tree.getParameter ("Bounces")->getNumSteps(), 32);
    EXPECT_EQ (tree.getParameter ("TimeNumerator")->getNumSteps(), 16);

    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("Mode"));
    ASSERT_NE (mode, nullptr);
    // The order carries meaning, as the parameter's value is the index into this list: Mode's
    // default of 1 reads "Down".
    EXPECT_EQ (mode->choices, juce::StringArray ({ "Up", "Down" }));
    auto* fade = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("Fade"));
    ASSERT_NE (fade, nullptr);
    EXPECT_EQ (fade->choices, juce::StringArray ({ "Bounce", "Round" }));

    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (tree.getParameter ("Frequency")), nullptr);
    // Identifiers match exactly, case included.
    EXPECT_EQ (tree.getParameter ("bounces"), nullptr);
}

TEST (ProcessorShell, RawValuesAreTheRealValues)
{
    ZentroveTemplateAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    // The tree's raw value is in real units, 12 bounces here, not the normalised 11/31.
    EXPECT_EQ (tree.getRawParameterValue ("Bounces")->load(), 12.0f);
    EXPECT_EQ (tree.getRawParameterValue ("Mode")->load(), 1.0f);
    EXPECT_NEAR (tree.getRawParameterValue ("Return")->load(), 50.0f, 1.0e-4f);
    EXPECT_NEAR (tree.getRawParameterValue ("Frequency")->load(), 2.5f, 1.0e-5f);
}

TEST (ProcessorShell, TheParameterTreeIsOfTypeParameters)
{
    ZentroveTemplateAudioProcessor processor;
    EXPECT_EQ (processor.getValueTreeState().state.getType().toString(), "Parameters");
}

TEST (ProcessorShell, FixedAnswers)
{
    ZentroveTemplateAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Veilcast v2");
    EXPECT_EQ (processor.getTailLengthSeconds(), 300.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.currentBpm.load(), 120.0f);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    // Index 3 is out of range with a single program, and selecting it must leave program 0
    // current. Renaming is likewise without effect, and the name is the same for an index that
    // does not exist.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (7), "Default");
}

TEST (ProcessorShell, DeclaresOneStereoInputAndOutputThatCannotChange)
{
    ZentroveTemplateAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
    EXPECT_FALSE (processor.addBus (true));
    EXPECT_FALSE (processor.removeBus (false));
}

struct LayoutCase
{
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool supported;
};

TEST (ProcessorShell, AcceptsExactlyMonoToMonoMonoToStereoAndStereoToStereo)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto disabled = juce::AudioChannelSet::disabled();
    // Has two channels like stereo but is a different channel set, so a check that merely counted
    // channels would fail these cases.
    const auto discrete = juce::AudioChannelSet::discreteChannels (2);
    const auto surround = juce::AudioChannelSet::create5point1();

    const LayoutCase cases[] = {
        { mono, mono, true },         { mono, stereo, true },       { stereo, stereo, true },
        { stereo, mono, false },      { disabled, stereo, false },  { stereo, disabled, false },
        { disabled, disabled, false }, { discrete, stereo, false }, { stereo, discrete, false },
        { surround, surround, false }, { stereo, surround, false }, { mono, surround, false },
    };

    // One instance can serve all the cases because the query does not apply the layout it is asked
    // about.
    ZentroveTemplateAudioProcessor processor;
    for (const auto& example : cases)
    {
        SCOPED_TRACE ((example.input.getDescription() + " -> " + example.output.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (example.input);
        layout.outputBuses.add (example.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), example.supported);
    }

    // Differs from the disabled input in the table: there the list holds a bus without channels,
    // here it holds no bus.
    juce::AudioProcessor::BusesLayout withoutInputBus;
    withoutInputBus.outputBuses.add (stereo);
    EXPECT_FALSE (processor.checkBusesLayoutSupported (withoutInputBus));
}

TEST (ProcessorShell, CreationFunctionMakesAProcessor)
{
    // The function returns a raw pointer that the caller owns. A null result would fail the cast
    // below as well.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<ZentroveTemplateAudioProcessor*> (processor.get()), nullptr);
}

TEST (FileAccessRecorder, SeesAFileBeingRead)
{
    // Created and written before the recorder exists, which leaves the read as the access under
    // test.
    const auto file = juce::File::createTempFile ("recorder");
    ASSERT_TRUE (file.replaceWithText ("x"));

    veilcast::testing::FileAccessRecorder recorder;
    EXPECT_EQ (file.loadFileAsString(), "x");
    EXPECT_FALSE (recorder.paths().empty());
    file.deleteFile();
}

TEST (ProcessorShell, ConstructionAndDestructionTouchNoFile)
{
    // Declared outside the inner scope so that it outlives the processor and covers the destructor
    // too.
    veilcast::testing::FileAccessRecorder recorder;
    {
        ZentroveTemplateAudioProcessor processor;
        EXPECT_EQ (processor.getName(), "Veilcast v2");
    }
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE (recorder.paths().empty()) << recorder.paths().front();
}
} // namespace
