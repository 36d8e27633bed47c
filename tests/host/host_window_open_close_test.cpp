/*
 * Opens and closes the plug-in's window while other threads automate, restore and process audio,
 * and checks that an open window follows a restored state. TwoStates takes two host states from an
 * instance and leaves it at the first; BusyHost uses them from three threads that run from its
 * constructor until its destructor. The window work and the message loop stay on the test thread.
 * Results are judged from captures of the window, compared with reference drawings, with single
 * colours or with each other.
 */
#include "tests/editor/message_loop.h"
#include "tests/editor/render.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/hosted_window.h"
#include "tests/host/window_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace
{
using namespace veilcast::host;
using veilcast::testing::keepImage;
using veilcast::testing::runMessageLoopFor;

juce::MemoryBlock hostStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// The defaults, and every parameter elsewhere with a user preset named in the state.
struct TwoStates
{
    // The order matters: the defaults are saved in the initialiser before any parameter moves,
    // then the changed state is built, and the last step puts the instance back to the defaults.
    explicit TwoStates (juce::AudioPluginInstance& instance)
        : defaults (hostStateOf (instance))
    {
        const float values[] = { 19.0f / 31.0f, 2.0f / 15.0f, 3.0f / 15.0f, 0.0f, 1.0f, 0.3f, 0.2f,
                                 0.9f, 0.75f, 0.6f, 0.45f, 0.8f, 0.55f, 0.25f };

        for (int index = 0; index < 14; ++index)
            parameterAt (instance, index).setValueNotifyingHost (values[index]);

        const auto state = hostStateOf (instance);
        auto plugin = pluginStateIn (state);

        // On this path the changed state stays empty and the instance keeps the new values. An
        // ASSERT macro cannot be used in a constructor, hence the plain failure and return.
        if (plugin == nullptr)
        {
            ADD_FAILURE() << "no plug-in state in the host state";
            return;
        }

        // The file name is what the window shows as the preset name, so the redraw test below
        // looks for "Night Drive".
        plugin->setAttribute ("presetPath", "~/.local/share/Zentrove/Veilcast v2/Presets/User/Night Drive.zt");
        changed = withPluginState (state, *plugin);
        restore (instance, defaults);
    }

    juce::MemoryBlock defaults;
    juce::MemoryBlock changed;
};

// Host threads that keep the plug-in busy while its window opens and closes.
class BusyHost
{
public:
    BusyHost (juce::AudioPluginInstance& instanceToDrive, const TwoStates& statesToRestore)
        : instance (instanceToDrive),
          states (statesToRestore)
    {
        threads.emplace_back ([this]
        {
            // A fixed seed repeats the same sequence of values. The remainder runs from 0 to 999,
            // so dividing by 999 covers the whole normalised range, with 0 and 1 included.
            std::minstd_rand random (11);

            while (! stopping)
            {
                for (int index = 0; index < 14; ++index)
                    parameterAt (instance, index).setValueNotifyingHost (static_cast<float> (random() % 1000) / 999.0f);

                juce::Thread::sleep (1);
            }

            // Counts threads that have left their loop; the destructor waits for this count before
            // it joins.
            ++finished;
        });

        // The host takes the message manager's lock for a restore, so this one needs the
        // message loop running.
        threads.emplace_back ([this]
        {
            for (int round = 0; ! stopping; ++round)
            {
                // Even rounds restore the changed state and odd rounds the defaults, so successive
                // restores differ.
                restore (instance, round % 2 == 0 ? states.changed : states.defaults);
                juce::Thread::sleep (2);
            }

            ++finished;
        });

        threads.emplace_back ([this]
        {
            // The buffer belongs to this thread and has 256 samples, the block size the test
            // prepares the plug-in with.
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            while (! stopping)
            {
                buffer.clear();
                instance.processBlock (buffer, midi);
                juce::Thread::sleep (1);
            }

            ++finished;
        });
    }

    // Joining at once could hang, because the restoring thread may be waiting for the message
    // manager's lock while this thread no longer turns the loop. So the loop runs in 5 ms turns
    // until all three threads have counted themselves finished, and then the joins return
    // promptly.
    ~BusyHost()
    {
        stopping = true;

        while (finished < static_cast<int> (threads.size()))
            runMessageLoopFor (5);

        for (auto& thread : threads)
            thread.join();
    }

    BusyHost (const BusyHost&) = delete;
    BusyHost& operator= (const BusyHost&) = delete;

private:
    // Both references are borrowed, so the instance and the states must outlive this object.
    juce::AudioPluginInstance& instance;
    const TwoStates& states;
    // Set by the test thread and read by the three workers, hence atomic.
    std::atomic<bool> stopping { false };
    std::atomic<int> finished { 0 };
    std::vector<std::thread> threads;
};

// Areas of the layout that draw what the parameters hold: the canvas and the thirteen controls.
const juce::Rectangle<int> boundAreas[] = {
    { 34, 58, 448, 124 }, { 30, 210, 66, 66 }, { 108, 210, 66, 66 }, { 184, 210, 33, 66 },
    { 221, 210, 33, 66 }, { 264, 210, 66, 66 }, { 342, 210, 66, 66 }, { 420, 210, 66, 66 },
    { 30, 308, 66, 66 }, { 108, 308, 66, 66 }, { 186, 308, 66, 66 }, { 264, 308, 66, 66 },
    { 342, 308, 66, 66 }, { 420, 308, 66, 66 },
};

TEST (HostedWindowLife, OpensAndClosesManyTimesWhileTheHostAutomatesRestoresAndPlays)
{
    // With no stored scale the window opens at scale 1.0, which the colour checks below rely on.
    const PreferenceHome home (nullptr);
    auto instance = loadBuiltPlugin (48000.0, 256);
    ASSERT_NE (instance, nullptr);
    FixedTempoPlayHead playHead (128.5);
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (48000.0, 256);
    const TwoStates states (*instance);

    {
        // The inner scope ends the host threads before the checks that follow, so nothing drives
        // the instance while they run.
        const BusyHost host (*instance, states);

        for (int opening = 0; opening < 30; ++opening)
        {
            HostWindow window (*instance);
            ASSERT_NE (window.editor, nullptr);
            window.show();
            // Every third opening, starting with the first, gets no waiting time, so the window
            // may close before it has painted. The others get 20 ms.
            runMessageLoopFor (opening % 3 == 0 ? 0 : 20);
        }
    }

    // Gives work still queued on the message loop time to finish before the test looks for a
    // leftover editor or desktop component.
    runMessageLoopFor (100);
    EXPECT_EQ (instance->getActiveEditor(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);

    // Afterwards the window still opens and shows what the plug-in holds.
    restore (*instance, states.defaults);
    HostWindow window (*instance);
    window.show();
    runMessageLoopFor (500);
    const auto capture = captureWindow (*window.editor);
    ASSERT_TRUE (capture.pixels.isValid());
    EXPECT_TRUE (hasColour (capture.pixels, 141.0f, 243.0f, 1.0f, blue));
    EXPECT_TRUE (hasColour (capture.pixels, 63.0f, 341.0f, 1.0f, yellow));

    instance->releaseResources();
    // The play head is destroyed before the instance, being declared later, so the instance must
    // let go of it here.
    instance->setPlayHead (nullptr);
}

TEST (HostedWindowLife, AHostStateRestoredWhileTheWindowIsOpenRedrawsEveryControlAndTheName)
{
    const PreferenceHome home (nullptr);
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    const TwoStates states (*instance);
    const ReferenceTexts references;

    HostWindow window (*instance);
    ASSERT_NE (window.editor, nullptr);
    window.show();
    runMessageLoopFor (500);
    const auto before = captureWindow (*window.editor);
    ASSERT_TRUE (before.pixels.isValid());
    const auto nameArea = scaled ({ 150, 15, 216, 20 }, 1.0f);
    // The ink is compared within the name area alone, and less than 2 % may differ. This first
    // check proves that the window showed "Default" before the restore.
    EXPECT_LT (differingInkShare (before.pixels, references.window (1.0f, "Veilcast 2.0.3", "Default", "120.00 BPM"), nameArea, background), 0.02f);

    restore (*instance, states.changed);
    runMessageLoopFor (500);
    const auto after = captureWindow (*window.editor);
    ASSERT_TRUE (after.pixels.isValid());
    keepImage (after.pixels, "host_window_restored");

    EXPECT_LT (differingInkShare (after.pixels, references.window (1.0f, "Veilcast 2.0.3", "Night Drive", "120.00 BPM"), nameArea, background), 0.02f);

    for (const auto& area : boundAreas)
    {
        SCOPED_TRACE (area.toString());
        // Any difference in ink is enough, as the exact look of a control is not at issue here. A
        // control that missed the restore would give exactly 0 and fail.
        EXPECT_GT (differingInkShare (before.pixels, after.pixels, area, background), 0.0f);
    }
}
} // namespace
