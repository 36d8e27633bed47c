#pragma once

#include "engine/processor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace veilcast::testing
{
// Points HOME at a fresh temporary folder for its lifetime, so that "~", the preset folders and
// the preferences file all lie inside it; the folder is removed afterwards.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File folder;

private:
    juce::String previousHome;
    bool hadHome = false;
};

// Collects the warning boxes asked for while it lives, instead of showing them.
class WarningRecorder
{
public:
    WarningRecorder();
    ~WarningRecorder();

    WarningRecorder (const WarningRecorder&) = delete;
    WarningRecorder& operator= (const WarningRecorder&) = delete;

    std::vector<juce::MessageBoxOptions> warnings;
};

// Counts the change messages that a broadcaster delivers.
class ChangeCounter : private juce::ChangeListener
{
public:
    explicit ChangeCounter (juce::ChangeBroadcaster& broadcasterToWatch);
    ~ChangeCounter() override;

    // Delivers what is pending, then answers how many messages arrived since the last call.
    int takeCount();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

// Real (denormalised) values, set the way a host sets them: through the normalised value.
void setRealValue (ZentroveTemplateAudioProcessor& processor, const juce::String& parameterID, float value);
float realValue (ZentroveTemplateAudioProcessor& processor, const juce::String& parameterID);

// A value for every parameter, none of them its default.
const std::vector<std::pair<juce::String, float>>& nonDefaultValues();
void setNonDefaultValues (ZentroveTemplateAudioProcessor& processor);

// The folder of the factory presets under the current HOME.
juce::File factoryFolder();

// Writes the text as the whole file, creating its folder.
void writeFile (const juce::File& file, const juce::String& text);

// The opening tags of a chain of elements nested the given number of levels deep, each closed
// again: "<n><n>...</n></n>".
juce::String nestedElements (int levels);
} // namespace veilcast::testing
