/*
 * Checks the tempo text in the editor against the processor's tempo. The tempo arrives either from
 * a play head during an audio block or by a direct write to currentBpm. The label follows only
 * while the message loop runs, so a new text is expected only after running it.
 */
#include "tests/editor/message_loop.h"
#include "tests/editor/window_fixture.h"

#include <limits>
#include <thread>

namespace
{
using veilcast::testing::panelOf;
using veilcast::testing::runMessageLoopFor;
using veilcast::testing::runMessageLoopUntil;
using veilcast::testing::WindowTest;

class HostTempo : public juce::AudioPlayHead
{
public:
    explicit HostTempo (double beatsPerMinute) : bpm (beatsPerMinute) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setBpm (bpm);
        return position;
    }

private:
    double bpm;
};

class TempoDisplay : public WindowTest
{
protected:
    juce::Label& tempoLabel (juce::AudioProcessorEditor& editor)
    {
        // Found by position, so a changed child order in the panel needs a new index here. The
        // reference cast throws std::bad_cast if another type of component sits there.
        return dynamic_cast<juce::Label&> (*panelOf (editor).getChildComponent (11));
    }

    // One block on an audio thread of its own, with the host at the given tempo.
    void processBlockAt (double bpm)
    {
        HostTempo playHead (bpm);
        std::thread audio ([&]
        {
            // The play head lives on the caller's stack: it is detached before the thread ends,
            // and the join keeps it alive until then.
            processor.setPlayHead (&playHead);
            juce::AudioBuffer<float> buffer (2, 512);
            // A new AudioBuffer holds uninitialised samples.
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            processor.setPlayHead (nullptr);
        });
        audio.join();
    }
};

TEST_F (TempoDisplay, IsEmptyUntilTheFirstTickThenFollowsTheHostsTempo)
{
    processor.prepareToPlay (48000.0, 512);
    auto editor = openEditor();
    auto& label = tempoLabel (*editor);
    EXPECT_EQ (label.getText(), "");

    // No block has been processed yet, so this tempo does not come from a host.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return label.getText() == "120.00 BPM"; })) << label.getText();

    processBlockAt (128.5);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return label.getText() == "128.50 BPM"; })) << label.getText();
}

TEST_F (TempoDisplay, SetsItsTextOnlyWhenTheTempoChangesAndNeverForNotANumber)
{
    auto editor = openEditor();
    auto& label = tempoLabel (*editor);
    processor.currentBpm = 128.5f;
    // The first row counts as unchanged only if the panel has already shown 128.50.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return label.getText() == "128.50 BPM"; }));

    // A text the panel never writes stays until the panel sets the text again.
    const struct
    {
        const char* what;
        float tempo;
        const char* shown;
    } table[] = {
        { "unchanged", 128.5f, "marker" },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), "marker" },
        { "the same again after not a number", 128.5f, "marker" },
        { "a change", 130.0f, "130.00 BPM" },
        { "the smallest tempo", 1.0f, "1.00 BPM" },
    };

    // The rows build on each other: the second 128.5 shows that not a number did not replace the
    // last tempo shown.
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        label.setText ("marker", juce::dontSendNotification);
        processor.currentBpm = row.tempo;
        // A text that must stay put gives no condition to wait for, hence a fixed run.
        runMessageLoopFor (150);
        EXPECT_EQ (label.getText(), row.shown);
    }
}
} // namespace
