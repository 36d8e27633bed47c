#pragma once

#include "editor/editor_panel.h"
#include "engine/processor.h"
#include "tests/presets/preset_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace veilcast::testing
{
// A processor under a temporary HOME, so the window's preference lands in a file of this test
// alone (ctest runs every test in a process of its own), and the windows it opens.
class WindowTest : public ::testing::Test
{
protected:
    using Editor = std::unique_ptr<juce::AudioProcessorEditor, std::function<void (juce::AudioProcessorEditor*)>>;

    // As JUCE's plug-in clients open and close the window.
    Editor openEditor();

    // The user's preferences file under the temporary HOME.
    juce::File settingsFile() const;
    // Writes "EditorScale" with the given text as the file's only value.
    void storeScaleText (const juce::String& text) const;
    // The value of "EditorScale" in the file as it is now; fails the test when there is none.
    double storedScale() const;
    juce::String storedScaleText() const;

    TemporaryHome home;
    ZentroveTemplateAudioProcessor processor;
};

// The panel inside a window.
zentrove::Zentrove_Editor& panelOf (juce::AudioProcessorEditor& editor);
} // namespace veilcast::testing
