/*
 * Opens and closes the editor 100 times while three threads move the parameters, restore states
 * and process audio, then checks that no window is left and that a new one shows a restored state.
 * The test body is the message thread and lets posted messages through with runMessageLoopFor().
 * BusyHost starts its threads in the constructor and joins them in the destructor, so its scope is
 * the busy part of the test.
 */
#include "tests/editor/message_loop.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/window_fixture.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{
using veilcast::testing::MouseDriver;
using veilcast::testing::panelOf;
using veilcast::testing::runMessageLoopFor;
using veilcast::testing::WindowTest;

using OpenAndClose = WindowTest;

// Host threads that keep the processor busy while the window opens and closes: automation,
// host-state restores and the audio thread.
class BusyHost
{
public:
    BusyHost (ZentroveTemplateAudioProcessor& processorToDrive, juce::MemoryBlock firstState, juce::MemoryBlock secondState)
        : processor (processorToDrive),
          states { std::move (firstState), std::move (secondState) }
    {
        // Comes before any thread starts, so that the audio thread finds a prepared processor; 256
        // is also the length of its buffer.
        processor.prepareToPlay (48000.0, 256);

        threads.emplace_back ([this]
        {
            // The fixed seed gives the same sequence of values in every run, though the threads
            // still interleave differently.
            std::minstd_rand random (7);
            const auto& parameters = processor.getParameters();

            // Every parameter moves about once a millisecond, faster than any host automates.
            while (! stopping)
            {
                for (auto* parameter : parameters)
                {
                    parameter->beginChangeGesture();
                    // The remainder runs from 0 to 999, so the value covers 0.0 to 1.0 with both
                    // ends included.
                    parameter->setValueNotifyingHost (static_cast<float> (random() % 1000) / 999.0f);
                    parameter->endChangeGesture();
                }

                juce::Thread::sleep (1);
            }
        });

        threads.emplace_back ([this]
        {
            for (size_t round = 0; ! stopping; ++round)
            {
                const auto& state = states[round % 2];
                processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                juce::Thread::sleep (1);
            }
        });

        threads.emplace_back ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            while (! stopping)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                juce::Thread::sleep (1);
            }
        });
    }

    ~BusyHost()
    {
        // The threads use this object's members, so they must end before those are destroyed. A
        // std::thread that is still joinable when destroyed would end the whole program.
        stopping = true;

        for (auto& thread : threads)
            thread.join();
    }

    BusyHost (const BusyHost&) = delete;
    BusyHost& operator= (const BusyHost&) = delete;

private:
    ZentroveTemplateAudioProcessor& processor;
    const juce::MemoryBlock states[2];
    std::atomic<bool> stopping { false };
    std::vector<std::thread> threads;
};

juce::MemoryBlock stateOf (ZentroveTemplateAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

TEST_F (OpenAndClose, ManyOpeningsWhileTheHostAutomatesRestoresAndPlaysLeaveNothingBehind)
{
    const auto defaults = stateOf (processor);
    veilcast::testing::setNonDefaultValues (processor);
    auto changed = stateOf (processor);

    {
        BusyHost host (processor, defaults, changed);

        for (int opening = 0; opening < 100; ++opening)
        {
            auto editor = openEditor();

            if (opening % 2 == 0)
            {
                // On screen, painted and touched, half of the times.
                MouseDriver mouse (*editor);
                runMessageLoopFor (15);
                mouse.press ({ 297.0f, 243.0f });
                mouse.dragTo ({ 297.0f, 230.0f });
                mouse.release();
            }

            // With 0 the loop delivers nothing, so openings 0, 3, 6 and so on close with their
            // latest messages still waiting. As every even opening is also touched, six openings
            // cover all four combinations of touched or not and drained or not.
            runMessageLoopFor (opening % 3 == 0 ? 0 : 10);
        }
    }

    // Delivers what the last window and the threads left posted, before anything is checked.
    runMessageLoopFor (100);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);

    // The processor is unharmed: a window opened afterwards shows a restored state exactly.
    processor.setStateInformation (changed.getData(), static_cast<int> (changed.getSize()));
    runMessageLoopFor (50);

    for (const auto& [parameterID, value] : veilcast::testing::nonDefaultValues())
        EXPECT_FLOAT_EQ (veilcast::testing::realValue (processor, parameterID), value) << parameterID;

    auto editor = openEditor();
    auto& panel = panelOf (*editor);
    const char* const shownParameters[] = { "Bounces", "Mode", "Fade", "Feedback", "Damping", "Spread",
                                            "Frequency", "Depth", "Stereo", "Input", "Send", "Return" };
    // The value labels are every third child of the panel from here on: Bounces at 14, Mode at 17,
    // Fade at 20 and so on to Return at 14 + 11 x 3 = 47.
    auto index = 14;

    for (const auto* parameterID : shownParameters)
    {
        SCOPED_TRACE (parameterID);
        auto* parameter = processor.getValueTreeState().getParameter (parameterID);
        auto* valueLabel = dynamic_cast<zentrove::Zentrove_Label*> (panel.getChildComponent (index));
        ASSERT_NE (valueLabel, nullptr);
        EXPECT_EQ (valueLabel->getText(), parameter->getText (parameter->getValue(), 100));
        index += 3;
    }
}
} // namespace
