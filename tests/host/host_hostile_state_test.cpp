/*
 * Hands hand-written states to the built plug-in and judges them by what it saves afterwards.
 * stateText and stateBlock wrap XML in the plug-in's own block layout, and setComponentState and
 * componentState pass such blocks in and out. They go straight to the VST3 component, because
 * JUCE's hosted instance wraps the component's state in a format of its own. Each test keeps one
 * instance for all its cases, so every case first sets a known starting state.
 */
#include "tests/host/hosted_plugin.h"
#include "tests/support/small_stack_thread.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <stdexcept>

namespace
{
using veilcast::host::loadBuiltPlugin;

// JUCE calls the visit method that matches the plug-in's format, so for anything but VST3 the
// pointer stays null and this throws. The component belongs to the instance, and the reference
// must not be used after the instance is gone.
Steinberg::Vst::IComponent& componentOf (juce::AudioPluginInstance& instance)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = client.getIComponentPtr();
        }

        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);

    if (finder.component == nullptr)
        throw std::runtime_error ("the hosted plug-in has no VST3 component");

    return *finder.component;
}

// What the plug-in's component writes when the host saves: the plug-in's own state block.
juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
{
    Steinberg::MemoryStream stream;
    EXPECT_EQ (componentOf (instance).getState (&stream), Steinberg::kResultOk);
    // The block copies the bytes, which the stream frees on return.
    return { stream.getData(), static_cast<size_t> (stream.getSize()) };
}

// Hands the block to the plug-in's component, as a host does when it restores a project.
void setComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block)
{
    Steinberg::MemoryStream stream;
    Steinberg::int32 written = 0;
    // write takes a non-const pointer but only reads from it. A failed assertion leaves this
    // helper alone, not the test that called it.
    ASSERT_EQ (stream.write (const_cast<void*> (block.getData()), static_cast<Steinberg::int32> (block.getSize()), &written), Steinberg::kResultOk);
    // The result is not checked: the tests compare the state saved afterwards, which shows whether
    // anything was taken over.
    componentOf (instance).setState (&stream);
}

// The plug-in's state block around the given XML text.
juce::MemoryBlock stateBlock (const juce::String& xmlText)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts UTF-8 bytes, not characters, and leaves out the closing zero byte.
    out.writeInt (static_cast<int> (xmlText.getNumBytesAsUTF8()));
    out << xmlText;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The preset path serves as a mark: if it turns up in a later save, the state was taken.
juce::String stateText (const juce::String& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Zentrove presetPath=\"/presets/After.zt\">" + content + "</Zentrove>";
}

// Each element sits inside the one before, so 2 gives <n><n></n></n>. The root that stateText adds
// makes the whole one level deeper.
juce::String nestedElements (int levels)
{
    return juce::String::repeatedString ("<n>", levels) + juce::String::repeatedString ("</n>", levels);
}

// Feedback defaults to 50 %, so a refused state that was applied even in part would show in the
// comparison.
const juce::String feedbackTen { "<Parameters><PARAM id=\"Feedback\" value=\"10\"/></Parameters>" };

TEST (HostedHostileState, NestingBeyondThirtyTwoLevelsChangesNothingOnAStateThreadWithASmallStack)
{
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    // The starting state names another preset than the cases do, so that a restored path can be
    // told from the old one.
    setComponentState (*instance, stateBlock (stateText ("").replace ("After", "Before")));
    const auto before = componentState (*instance);

    struct Case
    {
        const char* name;
        juce::String text;
        // Whether the state is taken. Counting the root, the cases are 1 + 31 = 32, 1 + 32 = 33
        // and 1 + 29999 = 30000 levels deep, and 32 is the deepest accepted.
        bool restores;
    };

    // At the limit the state names a preset and carries 31 levels below its root, so that it
    // changes the plug-in without moving a parameter from this thread.
    const Case cases[] = {
        { "AtTheLimit", stateText (nestedElements (31)), true },
        { "OneLevelDeeper", stateText (feedbackTen + nestedElements (32)), false },
        { "ThirtyThousandLevels", stateText (feedbackTen + nestedElements (29999)), false },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        // Undoes what the case before may have changed.
        setComponentState (*instance, before);
        const auto block = stateBlock (example.text);

        // Only the restore runs on the small stack, where recursion into every nested level could
        // overflow it.
        veilcast::testing::runOnThreadWithStack (veilcast::testing::smallHostStackBytes,
                                                 [&] { setComponentState (*instance, block); });

        const auto after = componentState (*instance);
        if (example.restores)
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (after.getData(), static_cast<int> (after.getSize()));
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (xml->getStringAttribute ("presetPath"), "/presets/After.zt");
        }
        else
        {
            // The whole block is compared byte for byte, so a refused state may change neither the
            // preset path nor any value.
            EXPECT_EQ (after, before);
        }
    }
}

TEST (HostedHostileState, AfterAHandMadeStateTheSavedStateHoldsThePluginsValues)
{
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);

    struct Case
    {
        const char* name;
        const char* settled; // the parameter's value before the hand-made state arrives
        const char* handMade;
        const char* parameterID;
        // The text expected in the saved state, written with a decimal even where the input had
        // none.
        const char* saved;
    };

    // Each settled value equals the one expected at the end, so the parameter itself ends where it
    // began and only the saved entry can give a wrong value away. 159.24 and inf both end at 32,
    // the top of the range for Bounces, and the two Feedback entries end as a single 90.0.
    const Case cases[] = {
        { "BeyondTheRange", "<PARAM id=\"Bounces\" value=\"32\"/>", "<PARAM id=\"Bounces\" value=\"159.24\"/>", "Bounces", "32.0" },
        { "Infinite", "<PARAM id=\"Bounces\" value=\"32\"/>", "<PARAM id=\"Bounces\" value=\"inf\"/>", "Bounces", "32.0" },
        { "Empty", "<PARAM id=\"Depth\" value=\"0\"/>", "<PARAM id=\"Depth\" value=\"\"/>", "Depth", "0.0" },
        { "Repeated", "<PARAM id=\"Feedback\" value=\"90\"/>", "<PARAM id=\"Feedback\" value=\"20\"/><PARAM id=\"Feedback\" value=\"90\"/>", "Feedback", "90.0" },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        setComponentState (*instance, stateBlock (stateText ("<Parameters>" + juce::String (example.settled) + "</Parameters>")));
        // A save lets the plug-in take the settled value into its tree.
        componentState (*instance);

        setComponentState (*instance, stateBlock (stateText ("<Parameters>" + juce::String (example.handMade) + "</Parameters>")));
        const auto saved = componentState (*instance);

        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr);
        const auto* parameters = xml->getChildByName ("Parameters");
        ASSERT_NE (parameters, nullptr);
        // The hand-made state names a single parameter, yet the save has to list all fourteen, and
        // a repeated entry must not add a fifteenth.
        EXPECT_EQ (parameters->getNumChildElements(), 14);

        int named = 0;
        for (const auto* element : parameters->getChildIterator())
        {
            if (element->getStringAttribute ("id") == example.parameterID)
            {
                ++named;
                EXPECT_EQ (element->getStringAttribute ("value"), example.saved);
            }
        }
        // Zero would mean that the loop compared no value at all, two that the repeated entry
        // survived.
        EXPECT_EQ (named, 1);
    }
}
} // namespace
