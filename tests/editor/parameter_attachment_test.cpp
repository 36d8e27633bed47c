/*
 * Exercises the link between one parameter and one listener from both sides: RecordingListener
 * notes what the attachment delivers, and ParameterRecorder what a host would hear. Setting a
 * listener on a bound attachment delivers the current value at once, so later changes start at
 * index 1 of the recorded list. Changes made on the message thread arrive before the call returns;
 * those from another thread need the message loop to run.
 */
#include "editor/parameter_attachment.h"
#include "tests/editor/message_loop.h"
#include "tests/editor/parameter_recorder.h"
#include "tests/editor/parameter_tree_fixture.h"

#include <thread>
#include <vector>

namespace
{
using veilcast::testing::ParameterRecorder;

struct HeardChange
{
    juce::String parameterID;
    float value;
    bool onMessageThread;
};

class RecordingListener : public zentrove::Zentrove_ParameterListener
{
public:
    void parameterChanged (juce::RangedAudioParameter* parameter, float value) override
    {
        heard.push_back ({ parameter->getParameterID(), value, juce::MessageManager::getInstance()->isThisTheMessageThread() });
    }

    std::vector<HeardChange> heard;
};

// Gives updates posted from another thread time to arrive, and a delivery that should not come the
// chance to show.
void runMessageLoopBriefly()
{
    veilcast::testing::runMessageLoopFor (100);
}

class ParameterAttachment : public veilcast::testing::ParameterTreeTest
{
};

TEST_F (ParameterAttachment, SetListenerDeliversTheCurrentPlainValueAtOnce)
{
    const struct
    {
        const char* id;
        float plainDefault;
        int numSteps;
    } table[] = {
        { "Bounces", 12.0f, 32 },
        { "Feedback", 50.0f, juce::AudioProcessor::getDefaultNumParameterSteps() },
        { "Mode", 1.0f, 2 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.id);
        zentrove::Zentrove_ParameterAttachment attachment (tree, row.id);
        RecordingListener listener;
        attachment.setListener (&listener);

        ASSERT_EQ (listener.heard.size(), 1u);
        EXPECT_EQ (listener.heard[0].parameterID, row.id);
        EXPECT_EQ (listener.heard[0].value, row.plainDefault);
        EXPECT_TRUE (listener.heard[0].onMessageThread);
        EXPECT_EQ (attachment.getParameterID(), row.id);
        EXPECT_EQ (attachment.getNumSteps(), row.numSteps);
    }
}

TEST_F (ParameterAttachment, ASecondListenerReplacesTheFirst)
{
    zentrove::Zentrove_ParameterAttachment attachment (tree, "Bounces");
    RecordingListener first, second;
    attachment.setListener (&first);
    setPlain ("Bounces", 20.0f);
    attachment.setListener (&second);
    setPlain ("Bounces", 5.0f);

    // The first heard 12 on being set and then 20. Its count stays at 2, so the 5 went to the
    // second alone.
    ASSERT_EQ (first.heard.size(), 2u);
    EXPECT_EQ (first.heard[1].value, 20.0f);
    ASSERT_EQ (second.heard.size(), 2u);
    EXPECT_EQ (second.heard[0].value, 20.0f);
    EXPECT_EQ (second.heard[1].value, 5.0f);
}

// A write is clamped to 0 to 1, then snapped to the parameter's steps. Bounces spans 1 to 32 in 31
// intervals: 0.52 * 31 = 16.12 rounds to 16, which is plain 17 and normalised 16 / 31. 1.5 ends at
// 32 and -0.2 at 1.
TEST_F (ParameterAttachment, WritesSnapToLegalValuesAndComeBackBeforeReturning)
{
    const struct
    {
        const char* id;
        float startPlain;
        float written;
        float expectedPlain;
        float expectedNormalised;
    } table[] = {
        { "Bounces", 12.0f, 0.52f, 17.0f, 16.0f / 31.0f },
        { "Bounces", 12.0f, 1.5f, 32.0f, 1.0f },
        { "Bounces", 12.0f, -0.2f, 1.0f, 0.0f },
        { "Mode", 0.0f, 1.0f, 1.0f, 1.0f },
        { "Mode", 1.0f, 0.4f, 0.0f, 0.0f },
        { "Feedback", 50.0f, 0.25f, 25.0f, 0.25f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.id) + " " + juce::String (row.written));
        // Set before the attachment and the recorder exist, so neither logs it. Each start differs
        // from the expected result, since a write that changes nothing would send no value.
        setPlain (row.id, row.startPlain);
        zentrove::Zentrove_ParameterAttachment attachment (tree, row.id);
        RecordingListener listener;
        attachment.setListener (&listener);
        ParameterRecorder host (parameter (row.id));

        attachment.beginGesture();
        attachment.setNormalisedValue (row.written);

        // Checked before the gesture ends, to show that the value came back during
        // setNormalisedValue().
        ASSERT_EQ (listener.heard.size(), 2u);
        EXPECT_EQ (listener.heard[1].value, row.expectedPlain);
        attachment.endGesture();

        EXPECT_EQ (host.sequence(), "begin value end");
        EXPECT_NEAR (parameter (row.id).getValue(), row.expectedNormalised, 1.0e-6f);
    }
}

TEST_F (ParameterAttachment, AWriteThatRoundsToTheCurrentValueChangesNothing)
{
    zentrove::Zentrove_ParameterAttachment attachment (tree, "Bounces");
    RecordingListener listener;
    attachment.setListener (&listener);
    ParameterRecorder host (parameter ("Bounces"));

    attachment.beginGesture();
    // 11.4 rounds to interval 11, which is plain 12, the default and so the current value.
    attachment.setNormalisedValue (11.4f / 31.0f);
    attachment.endGesture();

    EXPECT_EQ (host.sequence(), "begin end");
    EXPECT_EQ (listener.heard.size(), 1u);
    EXPECT_EQ (plain ("Bounces"), 12.0f);
}

TEST_F (ParameterAttachment, ChangesFromAnotherThreadArriveLaterOnTheMessageThreadAsOne)
{
    zentrove::Zentrove_ParameterAttachment attachment (tree, "Feedback");
    RecordingListener listener;
    attachment.setListener (&listener);

    std::thread automation ([this]
    {
        for (const auto value : { 0.1f, 0.2f, 0.3f })
            parameter ("Feedback").setValueNotifyingHost (value);
    });
    // With the thread joined, all three writes are done before the loop first runs, so one
    // delivery with the last value, 0.3 or plain 30, has to stand for them.
    automation.join();

    EXPECT_EQ (listener.heard.size(), 1u);
    runMessageLoopBriefly();

    ASSERT_EQ (listener.heard.size(), 2u);
    EXPECT_TRUE (listener.heard[1].onMessageThread);
    EXPECT_NEAR (listener.heard[1].value, 30.0f, 1.0e-4f);
}

TEST_F (ParameterAttachment, AnUpdateStillPendingAtDestructionReachesNobody)
{
    RecordingListener listener;
    auto attachment = std::make_unique<zentrove::Zentrove_ParameterAttachment> (tree, "Feedback");
    attachment->setListener (&listener);

    std::thread automation ([this] { parameter ("Feedback").setValueNotifyingHost (0.9f); });
    automation.join();
    // Destroyed between the write and the first run of the loop, while the update still waits.
    attachment.reset();
    runMessageLoopBriefly();

    EXPECT_EQ (listener.heard.size(), 1u);
}

TEST_F (ParameterAttachment, AnUnknownIdentifierLeavesItUnboundAndInert)
{
    zentrove::Zentrove_ParameterAttachment attachment (tree, "NoSuchParameter");
    RecordingListener listener;
    // One recorder for each parameter of the processor, so a write that went astray would show.
    std::vector<std::unique_ptr<ParameterRecorder>> hosts;

    for (auto* each : processor.getParameters())
        hosts.push_back (std::make_unique<ParameterRecorder> (*each));

    attachment.setListener (&listener);
    attachment.beginGesture();
    attachment.setNormalisedValue (0.9f);
    attachment.resetToDefault();
    attachment.endGesture();

    for (const auto& host : hosts)
        EXPECT_EQ (host->sequence(), "");

    // Comes after the sequences are compared, since the recorder of Feedback hears this change. It
    // gives an attachment bound by mistake something to deliver.
    setPlain ("Feedback", 10.0f);
    runMessageLoopBriefly();

    EXPECT_TRUE (listener.heard.empty());
    EXPECT_EQ (attachment.getNumSteps(), 0);
    EXPECT_TRUE (attachment.getParameterID().isEmpty());
}
} // namespace
