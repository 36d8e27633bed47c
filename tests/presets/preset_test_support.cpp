/*
 * Fixtures and helpers that let preset tests run against a throwaway home folder and observe side
 * effects. The three classes follow one pattern: the constructor hooks into process-wide or shared
 * state, and the destructor undoes the hook, so each must live as long as the behaviour it
 * watches. The free functions set, read and list parameter values, and build preset files and XML
 * text as input.
 */
#include "tests/presets/preset_test_support.h"

#include "common/constants.h"
#include "presets/preset_warning.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace veilcast::testing
{
TemporaryHome::TemporaryHome()
    : folder (juce::File::createTempFile ("home"))
{
    // The text is copied because a later setenv may invalidate the pointer from getenv. The flag
    // tells an unset HOME from an empty one.
    if (const auto* home = std::getenv ("HOME"))
    {
        previousHome = home;
        hadHome = true;
    }

    // createTempFile only picks an unused name; the folder exists from here on.
    folder.createDirectory();
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");

    folder.deleteRecursively();
}

WarningRecorder::WarningRecorder()
{
    // The handler holds this object's address, so it must be removed before the object goes.
    zentrove::setPresetWarningHandler ([this] (const juce::MessageBoxOptions& options) { warnings.push_back (options); });
}

WarningRecorder::~WarningRecorder()
{
    zentrove::setPresetWarningHandler ({});
}

ChangeCounter::ChangeCounter (juce::ChangeBroadcaster& broadcasterToWatch)
    : broadcaster (broadcasterToWatch)
{
    broadcaster.addChangeListener (this);
}

ChangeCounter::~ChangeCounter()
{
    broadcaster.removeChangeListener (this);
}

int ChangeCounter::takeCount()
{
    // Messages are asynchronous and coalesced: several sendChangeMessage calls before this line
    // arrive as one callback.
    broadcaster.dispatchPendingMessages();
    return std::exchange (count, 0);
}

void ChangeCounter::changeListenerCallback (juce::ChangeBroadcaster*)
{
    ++count;
}

void setRealValue (ZentroveTemplateAudioProcessor& processor, const juce::String& parameterID, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (parameterID);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE (parameter, nullptr) << parameterID;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float realValue (ZentroveTemplateAudioProcessor& processor, const juce::String& parameterID)
{
    // The ID must name an existing parameter, as the pointer is used at once.
    return processor.getValueTreeState().getRawParameterValue (parameterID)->load();
}

const std::vector<std::pair<juce::String, float>>& nonDefaultValues()
{
    using namespace zentrove;
    static const std::vector<std::pair<juce::String, float>> values {
        { kParameter_Bounces, 20.0f },
        { kParameter_TimeN, 3.0f },
        { kParameter_TimeD, 4.0f },
        { kParameter_Mode, 0.0f },
        { kParameter_Fade, 1.0f },
        { kParameter_Feedback, 72.5f },
        { kParameter_Damping, -35.0f },
        { kParameter_Spread, 60.0f },
        { kParameter_Frequency, 5.5f },
        { kParameter_Depth, 25.0f },
        { kParameter_Stereo, 40.0f },
        { kParameter_Input, 80.0f },
        { kParameter_Send, 65.0f },
        { kParameter_Return, 30.0f },
    };
    return values;
}

void setNonDefaultValues (ZentroveTemplateAudioProcessor& processor)
{
    for (const auto& [parameterID, value] : nonDefaultValues())
        setRealValue (processor, parameterID, value);
}

juce::File factoryFolder()
{
    // Built anew on each call, so it follows a HOME changed between calls.
    return juce::File (zentrove::kProductPresetPath).getChildFile ("Factory");
}

void writeFile (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // Written as UTF-8 without a byte order mark; the null argument leaves line endings as given.
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

juce::String nestedElements (int levels)
{
    // Two levels give "<n><n></n></n>".
    return juce::String::repeatedString ("<n>", levels) + juce::String::repeatedString ("</n>", levels);
}
} // namespace veilcast::testing
