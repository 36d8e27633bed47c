/*
 * Runs the plug-in's processor and a reference path over scripted sessions and requires both to
 * give the same output, bit for bit. A session fixes the layout, rate, block sizes and a list of
 * changes. Changes for a negative block are applied before preparation, the others just before the
 * block they name. Changes act on the processor, its play head and the input; the reference is
 * built from that processor and receives no settings separately. The three tests differ only in
 * their session tables.
 */
#include "tests/engine/processor_rendering.h"
#include "tests/support/reference_signal_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace veilcast::testing;

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// A change made before a block: a parameter set to a real value, or set to a normalised value
// that is not a number, a tempo, or anything else done to the processor and the input.
struct Change
{
    // Any negative value means before preparation. A block at or beyond the session's numBlocks is
    // never reached, so its change would be dropped silently.
    int block;
    std::function<void (ZentroveTemplateAudioProcessor&, TempoPlayHead&, juce::AudioBuffer<float>& input)> apply;
};

// The lambda keeps the pointer, not the text, so parameterID must outlive the session; the string
// literals used here do.
Change set (int block, const char* parameterID, float realValue)
{
    return { block, [parameterID, realValue] (auto& processor, auto&, auto&) { setParameter (processor, parameterID, realValue); } };
}

Change notANumberOn (int block, const char* parameterID)
{
    // Goes straight to the parameter's normalised value, so no conversion from a real value takes
    // place. The ID must exist, since the result of getParameter is used unchecked.
    return { block, [parameterID] (auto& processor, auto&, auto&)
             { processor.getValueTreeState().getParameter (parameterID)->setValueNotifyingHost (notANumber); } };
}

Change tempo (int block, double bpm)
{
    return { block, [bpm] (auto&, TempoPlayHead& playHead, auto&)
             {
                 // The report kind has to be set along with the number, because an earlier noTempo
                 // leaves it at positionWithoutTempo. In the tempo session, noTempo at block 70 is
                 // undone this way by the tempo at block 90.
                 playHead.report = TempoPlayHead::Report::tempo;
                 playHead.bpm = bpm;
             } };
}

// Leaves bpm as it was; only the kind of report changes.
Change noTempo (int block)
{
    return { block, [] (auto&, TempoPlayHead& playHead, auto&) { playHead.report = TempoPlayHead::Report::positionWithoutTempo; } };
}

Change inputSample (int block, int channel, int sample, float value)
{
    return { block, [channel, sample, value] (auto&, auto&, juce::AudioBuffer<float>& input)
             {
                 // A position outside the buffer is skipped, so channel 1 has no effect on a mono
                 // buffer, nor does any sample on the empty buffer handed out before preparation.
                 if (channel < input.getNumChannels() && sample < input.getNumSamples())
                     input.setSample (channel, sample, value);
             } };
}

// The tables below fill this struct by position, so the order of the fields is part of their
// meaning; a new field belongs at the end, with a default.
struct Session
{
    std::string what;
    Layout layout = Layout::stereoToStereo;
    double sampleRate = 48000.0;
    int preparedBlockSize = 512;
    // The size of the blocks really processed. It may exceed preparedBlockSize, as in the session
    // that prepares for 512 and sends 1500.
    int hostBlockSize = 512;
    int numBlocks = 100;
    bool resetAfterPreparation = true;
    std::vector<Change> changes;
    // Both are reset before this block, as a host does between blocks.
    int resetBeforeBlock = -1;
};

// Comparing bits lets a NaN match an identical NaN, which == would reject, and tells -0.0 from
// 0.0, which == would not.
uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Runs the plug-in's processor and the reference path beside it over the same blocks of noise,
// the same parameters and the same tempo, and compares every sample of every block.
void expectTheSameOutputAsTheReference (const Session& session)
{
    SCOPED_TRACE (session.what);
    ZentroveTemplateAudioProcessor processor;
    TempoPlayHead playHead (120.0);
    processor.setPlayHead (&playHead);
    ReferenceSignalPath reference (processor);

    // These come before preparation, so both paths are prepared with the starting values already
    // in place.
    for (const auto& change : session.changes)
    {
        if (change.block < 0)
        {
            // The input does not exist yet, so such changes get an empty buffer.
            juce::AudioBuffer<float> none;
            change.apply (processor, playHead, none);
        }
    }

    prepare (processor, session.layout, session.sampleRate, session.preparedBlockSize, session.resetAfterPreparation);
    reference.prepareToPlay (session.sampleRate, session.preparedBlockSize);
    if (session.resetAfterPreparation)
        reference.reset();

    // Both paths work in place, so the buffer needs room for the wider side: mono to stereo takes
    // two channels, with noise only in the first.
    const auto channels = juce::jmax (numInputs (session.layout), numOutputs (session.layout));
    juce::AudioBuffer<float> input (channels, session.hostBlockSize);
    juce::AudioBuffer<float> fromReference (channels, session.hostBlockSize);
    // The fixed seed gives the same noise on every run.
    juce::Random random (99);
    juce::MidiBuffer midi;

    for (int block = 0; block < session.numBlocks; ++block)
    {
        // The buffer still holds the last block's output, which must not leak into channels that
        // have no input.
        input.clear();
        // Out of every 40 blocks, 30 carry noise between -0.5 and 0.5 and 10 are silent, so blocks
        // 30 to 39 compare what rings on without input.
        for (int channel = 0; channel < numInputs (session.layout); ++channel)
            for (int i = 0; i < session.hostBlockSize; ++i)
                input.setSample (channel, i, block % 40 < 30 ? random.nextFloat() - 0.5f : 0.0f);

        // Applied after the noise is written, so that inputSample replaces a noise sample instead
        // of being overwritten.
        for (const auto& change : session.changes)
            if (change.block == block)
                change.apply (processor, playHead, input);

        if (block == session.resetBeforeBlock)
        {
            processor.reset();
            reference.reset();
        }

        // The copy must follow the changes, so both paths see them, and precede processBlock,
        // which overwrites the input.
        fromReference.makeCopyOf (input, true);
        processor.processBlock (input, midi);
        reference.processBlock (fromReference);

        // The first difference leaves this function, as later samples would probably differ too;
        // the calling test still goes on to its next session.
        for (int channel = 0; channel < numOutputs (session.layout); ++channel)
            for (int i = 0; i < session.hostBlockSize; ++i)
                ASSERT_EQ (bitsOf (input.getSample (channel, i)), bitsOf (fromReference.getSample (channel, i)))
                    << "block " << block << " channel " << channel << " sample " << i;
    }
}

std::vector<Change> worstCase()
{
    return { set (-1, "Bounces", 32.0f), set (-1, "Depth", 100.0f), set (-1, "Damping", -60.0f),
             set (-1, "Spread", 100.0f), set (-1, "Stereo", 50.0f) };
}

// Added changes run after the given ones for the same block, so they win: worstCase sets Damping
// to -60, and adding -100 at block -1 starts the session at -100.
std::vector<Change> with (std::vector<Change> changes, const std::vector<Change>& more)
{
    changes.insert (changes.end(), more.begin(), more.end());
    return changes;
}

TEST (SignalPathReference, SettingsAndLayouts)
{
    // Block counts follow block size and purpose: 3000 blocks of 7 last about half a second at
    // 44.1 kHz, while 360 blocks of 4096 last about 33 seconds, to take the lines round their
    // rings.
    const Session sessions[] = {
        { "defaults", Layout::stereoToStereo, 48000.0, 512, 512, 100, true, {} },
        { "worst case", Layout::stereoToStereo, 48000.0, 512, 512, 100, true, worstCase() },
        { "mono defaults", Layout::monoToMono, 48000.0, 512, 512, 100, true, {} },
        { "mono to stereo, Up, Round, 44.1 kHz, blocks of 7", Layout::monoToStereo, 44100.0, 7, 7, 3000, true,
          { set (-1, "Mode", 0.0f), set (-1, "Fade", 1.0f), set (-1, "Spread", -70.0f), set (-1, "Depth", 40.0f), set (-1, "Damping", 35.0f) } },
        { "one bounce, Up and Down", Layout::stereoToStereo, 48000.0, 512, 512, 150, true,
          { set (-1, "Bounces", 1.0f), set (-1, "Depth", 100.0f), set (75, "Mode", 0.0f), set (100, "Fade", 1.0f) } },
        { "two bounces", Layout::stereoToStereo, 48000.0, 256, 256, 150, true,
          { set (-1, "Bounces", 2.0f), set (-1, "Spread", 100.0f), set (-1, "Damping", -100.0f), set (60, "Fade", 1.0f) } },
        { "extremes of Depth, Frequency and Stereo", Layout::stereoToStereo, 48000.0, 512, 512, 120, true,
          { set (-1, "Depth", 100.0f), set (-1, "Frequency", 10.0f), set (-1, "Stereo", 100.0f), set (-1, "Feedback", 100.0f),
            set (60, "Frequency", 0.25f), set (60, "Depth", 0.0f), set (60, "Stereo", 0.0f), set (90, "Depth", 100.0f) } },
        { "192 kHz, blocks of 4096", Layout::stereoToStereo, 192000.0, 4096, 4096, 30, true, worstCase() },
        { "mono at 192 kHz", Layout::monoToMono, 192000.0, 4096, 4096, 30, true, with (worstCase(), { set (10, "Mode", 0.0f) }) },
        { "prepared without a reset", Layout::stereoToStereo, 48000.0, 512, 512, 120, false, worstCase() },
        { "every line round its whole ring and on, Fade Round", Layout::stereoToStereo, 44100.0, 4096, 4096, 360, true,
          with (worstCase(), { set (-1, "Fade", 1.0f), set (200, "Mode", 0.0f) }) },
    };

    // Each session builds its own processor and reference, so nothing carries over from one to the
    // next.
    for (const auto& session : sessions)
        expectTheSameOutputAsTheReference (session);
}

TEST (SignalPathReference, ChangesWithinASession)
{
    // Change positions count blocks, not time: with blocks of 1, block 2000 is sample 2000, and
    // the noise pattern shrinks to 30 samples of noise and 10 of silence.
    const Session sessions[] = {
        { "bounce counts 1, 2, 12, 32 and back, modes and fades switching", Layout::stereoToStereo, 48000.0, 512, 512, 160, true,
          { set (-1, "Bounces", 1.0f), set (-1, "Depth", 60.0f), set (-1, "Damping", 50.0f), set (-1, "Spread", 50.0f),
            set (20, "Bounces", 2.0f), set (40, "Bounces", 12.0f), set (60, "Bounces", 32.0f), set (70, "Mode", 0.0f),
            set (80, "Bounces", 2.0f), set (90, "Fade", 1.0f), set (100, "Bounces", 32.0f), set (110, "Bounces", 1.0f),
            set (120, "Bounces", 12.0f), set (130, "Mode", 1.0f), set (140, "Fade", 0.0f) } },
        { "Damping swept through 0 within a block", Layout::stereoToStereo, 48000.0, 4096, 4096, 20, true,
          with (worstCase(), { set (-1, "Damping", -100.0f), set (5, "Damping", 100.0f), set (12, "Damping", -100.0f) }) },
        { "tempo changes", Layout::stereoToStereo, 44100.0, 512, 512, 200, true,
          with (worstCase(), { tempo (10, 40.0), tempo (30, 300.0), tempo (50, 97.3), noTempo (70), tempo (90, 0.5), tempo (110, 180.0),
                               set (130, "TimeNumerator", 3.0f), set (150, "TimeDenominator", 16.0f) }) },
        { "Time 1/16 at 300 BPM: delays of a few samples, modulated below 2", Layout::stereoToStereo, 48000.0, 512, 512, 120, true,
          with (worstCase(), { set (-1, "TimeNumerator", 1.0f), set (-1, "TimeDenominator", 16.0f), tempo (-1, 300.0),
                               set (-1, "Frequency", 10.0f), set (60, "Mode", 0.0f) }) },
        { "Time 1/16 at 300 BPM, 192 kHz", Layout::monoToStereo, 192000.0, 1024, 1024, 60, true,
          with (worstCase(), { set (-1, "TimeNumerator", 1.0f), set (-1, "TimeDenominator", 16.0f), tempo (-1, 300.0) }) },
        { "blocks of 1", Layout::stereoToStereo, 48000.0, 1, 1, 6000, true,
          with (worstCase(), { set (2000, "Bounces", 5.0f), set (4000, "Bounces", 32.0f) }) },
        { "host blocks larger than prepared", Layout::stereoToStereo, 48000.0, 512, 1500, 40, true,
          with (worstCase(), { set (20, "Bounces", 7.0f) }) },
        { "a reset during the session", Layout::stereoToStereo, 48000.0, 512, 512, 100, false, worstCase(), 50 },
    };

    for (const auto& session : sessions)
        expectTheSameOutputAsTheReference (session);
}

TEST (SignalPathReference, ValuesThatAreNotFinite)
{
    // Several bad values are later replaced by ordinary ones, so recovery is compared as well: the
    // tempo is NaN for block 40 alone. The samples of 3.0e38 are finite but close to the float
    // limit of about 3.4e38, so adding two of them overflows to infinity.
    const Session sessions[] = {
        { "parameters and tempo that are not numbers", Layout::stereoToStereo, 48000.0, 512, 512, 100, true,
          with (worstCase(), { notANumberOn (-1, "Frequency"), notANumberOn (10, "Damping"), notANumberOn (20, "Depth"),
                               set (30, "Damping", 20.0f), tempo (40, std::numeric_limits<double>::quiet_NaN()), tempo (41, 120.0),
                               notANumberOn (50, "Feedback"), notANumberOn (60, "Stereo"), set (70, "Stereo", 10.0f) }) },
        { "input samples that are not finite or overflow", Layout::stereoToStereo, 48000.0, 512, 512, 200, true,
          with (worstCase(), { inputSample (5, 0, 17, notANumber), inputSample (9, 1, 300, std::numeric_limits<float>::infinity()),
                               inputSample (20, 0, 3, 3.0e38f), inputSample (21, 1, 400, -3.0e38f), inputSample (120, 0, 0, 3.0e38f) }) },
    };

    for (const auto& session : sessions)
        expectTheSameOutputAsTheReference (session);
}
} // namespace
