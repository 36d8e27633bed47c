/*
 * Checks how a processor's state goes out to a host and comes back, for blocks the processor wrote
 * and for blocks made by hand. Helpers assemble a block from a magic number, a stored length, the
 * text and a closing zero byte, so a test can get one part wrong at a time. The tests that run
 * over a table of cases first put a parameter at a known value, then restore the block and read
 * back what changed. One test restores on a thread with a small stack, and another saves on a
 * second thread while the preset path keeps changing.
 */
#include "common/constants.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/small_stack_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace veilcast::testing;

juce::MemoryBlock saveState (ZentroveTemplateAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void restoreState (ZentroveTemplateAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

juce::MemoryBlock utf8 (const juce::String& text)
{
    // The byte count leaves out the string's closing zero; makeBlock() adds that byte itself.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// A block in the host-state layout with a stored length of our choosing.
juce::MemoryBlock makeBlock (juce::uint32 magic, juce::int32 storedLength, const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    out.writeInt (storedLength);
    out << text;
    // This byte is not part of the stored length. With the 8 bytes in front of the text it makes
    // up the 9 by which a block is longer than its text.
    out.writeByte (0);
    return out.getMemoryBlock();
}

// JUCE writes the integer with its low byte first, so the bytes are 56 43 32 21 in hexadecimal,
// which read as "VC2!".
constexpr juce::uint32 stateMagic = 0x21324356;

juce::MemoryBlock blockOf (const juce::MemoryBlock& text)
{
    return makeBlock (stateMagic, static_cast<juce::int32> (text.getSize()), text);
}

const juce::String feedbackTen { "<Parameters><PARAM id=\"Feedback\" value=\"10\"/></Parameters>" };

// Members are built in this order and destroyed in reverse: the temporary home is there before the
// processor is created, and the change counter goes before the preset manager it refers to.
class HostStateTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    ZentroveTemplateAudioProcessor processor;
    zentrove::PresetManager& presets = processor.getPresetManager();
    ChangeCounter changes { presets };
};

TEST_F (HostStateTest, AFreshInstanceSavesTheUnexpandedDefaultPathAndEveryParameter)
{
    const auto state = presets.getStateXml();

    EXPECT_EQ (state.getTagName(), "Zentrove");
    EXPECT_EQ (state.getNumAttributes(), 1);
    EXPECT_EQ (state.getStringAttribute ("presetPath"), "~/.local/share/Zentrove/Veilcast v2/Presets/Factory/Default.zt");
    ASSERT_EQ (state.getNumChildElements(), 1);
    EXPECT_EQ (state.getChildElement (0)->getTagName(), "Parameters");
    EXPECT_EQ (state.getChildElement (0)->getNumChildElements(), 14);

    // Restoring it names the current preset "Default" again.
    ZentroveTemplateAudioProcessor other;
    // Another path is set first, so that the name "Default" has to come from the restored state
    // and not from the new instance's own start.
    other.getPresetManager().setPresetPath ("/elsewhere/Other.zt");
    restoreState (other, saveState (processor));
    EXPECT_EQ (other.getPresetManager().getPresetName(), "Default");
}

TEST_F (HostStateTest, TheBlockIsTheXmlOnOneLineBehindAMagicNumberAndItsLength)
{
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = block.getSize();

    // Guards the reads below: 8 bytes of header and the closing zero leave a text only in a block
    // of more than 9 bytes. A text of 200 bytes makes a block of 209 with 200 as the stored
    // length.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), static_cast<juce::uint32> (size - 9));
    EXPECT_EQ (bytes[size - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (size - 9));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Zentrove presetPath=\"~/.local/share/"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

TEST_F (HostStateTest, RestoresEveryParameterAndThePresetNameWithoutThePresetFile)
{
    setNonDefaultValues (processor);
    const auto preset = home.folder.getChildFile ("Late Night.zt");
    presets.savePreset (preset);
    const auto state = saveState (processor);
    // With the file gone, the values and the name can only come from the state.
    ASSERT_TRUE (preset.deleteFile());

    ZentroveTemplateAudioProcessor restored;
    ChangeCounter restoredChanges { restored.getPresetManager() };
    restoreState (restored, state);

    for (const auto& [parameterID, value] : nonDefaultValues())
        EXPECT_FLOAT_EQ (realValue (restored, parameterID), value) << parameterID;
    EXPECT_EQ (restored.getPresetManager().getPresetName(), "Late Night");
    // The new name and all the parameter values together count as one change.
    EXPECT_EQ (restoredChanges.takeCount(), 1);
}

TEST_F (HostStateTest, AValueTheHostJustSetIsInTheStateSavedAtOnce)
{
    setRealValue (processor, zentrove::kParameter_Return, 12.5f);
    const auto treeElement = processor.getValueTreeState().state.getChildWithProperty ("id", zentrove::kParameter_Return);
    // Shows that the new value has not reached the tree yet: it still holds 50. A save that took
    // the tree as it stands would lose the 12.5.
    ASSERT_FLOAT_EQ (static_cast<float> (treeElement.getProperty ("value")), 50.0f);

    const auto state = saveState (processor);

    ZentroveTemplateAudioProcessor restored;
    restoreState (restored, state);
    EXPECT_FLOAT_EQ (realValue (restored, zentrove::kParameter_Return), 12.5f);
}

TEST_F (HostStateTest, StatesItCannotUseChangeOnlyWhatTheyHold)
{
    // Parameters and preset name are expected separately, because a state that holds only one of
    // the two still applies that one.
    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        bool replacesParameters;
        bool renamesPreset;
    };

    const auto xml = [] (const juce::String& root) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + root; };
    const auto good = utf8 (xml ("<Zentrove presetPath=\"/presets/After.zt\">" + feedbackTen + "</Zentrove>"));
    // A UTF-8 sequence cut short by the end of the text.
    auto brokenUtf8 = utf8 (xml ("<Zentrove presetPath=\"/presets/After.zt\"><Parameters>"));
    brokenUtf8.append ("\xc6", 1);
    // A tag name with an "r" spelled in two bytes; JUCE would write it back broken.
    auto overlongUtf8 = utf8 (xml ("<Zentrove presetPath=\"/presets/After.zt\"><Parameters><PA"));
    const auto restOfOverlong = utf8 ("AM id=\"Feedback\" value=\"10\"/></Parameters></Zentrove>");
    // The two bytes carry the bits of a plain "r": 1 from 0xC1 and 0x32 from 0xB2 join to 0x72.
    // The shortest form is one byte, which makes this one invalid UTF-8. They are appended as raw
    // bytes so that they reach the block unchanged.
    overlongUtf8.append ("\xc1\xb2", 2);
    overlongUtf8.append (restOfOverlong.getData(), restOfOverlong.getSize());

    // The cases start with the header. Eight bytes are one short of a block with an empty text,
    // and the wrong magic number is one above the right one. A stored length of zero or less
    // changes nothing, while one beyond the data still restores what is there. The later cases
    // keep the header right and vary the text.
    const Case cases[] = {
        { "Empty", {}, false, false },
        { "EightBytes", juce::MemoryBlock (makeBlock (stateMagic, 1, juce::MemoryBlock()).getData(), 8), false, false },
        { "WrongMagic", makeBlock (0x21324357, static_cast<juce::int32> (good.getSize()), good), false, false },
        { "ZeroLength", makeBlock (stateMagic, 0, good), false, false },
        { "NegativeLength", makeBlock (stateMagic, -5, good), false, false },
        { "NotXml", blockOf (utf8 ("presetPath = /presets/After.zt")), false, false },
        { "RootInOtherCase", blockOf (utf8 (xml ("<zentrove presetPath=\"/presets/After.zt\">" + feedbackTen + "</zentrove>"))), false, false },
        { "OtherRoot", blockOf (utf8 (xml ("<Other presetPath=\"/presets/After.zt\">" + feedbackTen + "</Other>"))), false, false },
        { "NoParameters", blockOf (utf8 (xml ("<Zentrove presetPath=\"/presets/After.zt\"/>"))), false, true },
        { "NoPresetPath", blockOf (utf8 (xml ("<Zentrove>" + feedbackTen + "</Zentrove>"))), true, false },
        { "EmptyPresetPath", blockOf (utf8 (xml ("<Zentrove presetPath=\"\">" + feedbackTen + "</Zentrove>"))), true, false },
        { "NotANumber", blockOf (utf8 (xml ("<Zentrove presetPath=\"/presets/After.zt\"><Parameters><PARAM id=\"Feedback\" value=\"nan\"/></Parameters></Zentrove>"))), false, true },
        { "IndentedOverLines", blockOf (utf8 ("<?xml version=\"1.0\"?>\r\n<Zentrove presetPath=\"/presets/After.zt\">\n  <Parameters>\n    <PARAM id=\"Feedback\" value=\"10\"/>\n  </Parameters>\n</Zentrove>\n")), true, true },
        { "BrokenUtf8", blockOf (brokenUtf8), false, false },
        { "OverlongUtf8", blockOf (overlongUtf8), false, false },
        { "ProcessingInstructionInsideAnElement", blockOf (utf8 (xml ("<Zentrove presetPath=\"/presets/After.zt\"><Parameters>x<?pi?>y</Parameters></Zentrove>"))), false, false },
        { "LengthBeyondTheData", makeBlock (stateMagic, 100000, good), true, true },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        // Set again for each case, since the case before may have replaced the value or the name.
        setRealValue (processor, zentrove::kParameter_Feedback, 70.0f);
        presets.setPresetPath ("/presets/Before.zt");
        // Takes out what setting up the case has counted, so the check below sees the restore
        // alone.
        changes.takeCount();

        restoreState (processor, example.block);

        EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Feedback), example.replacesParameters ? 10.0f : 70.0f);
        EXPECT_EQ (presets.getPresetName(), example.renamesPreset ? "After" : "Before");
        // The count follows the name, not the values: a state without a preset path replaces the
        // parameters and is expected to report no change.
        EXPECT_EQ (changes.takeCount(), example.renamesPreset ? 1 : 0);
    }
}

TEST_F (HostStateTest, ElementsNestedBeyondThirtyTwoLevelsChangeNothingOnASmallStack)
{
    struct Case
    {
        const char* name;
        juce::String text;
        bool restores;
    };

    const auto state = [] (const juce::String& content) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Zentrove presetPath=\"/presets/After.zt\">" + content + "</Zentrove>";
    };
    // Together with the root these make the 30000 levels of the case names.
    const auto deepChain = nestedElements (29999);

    // The root, its "Parameters" and a chain of elements beside them.
    const Case cases[] = {
        { "AtTheLimit", state (feedbackTen + nestedElements (31)), true },
        { "OneLevelDeeper", state (feedbackTen + nestedElements (32)), false },
        { "ThirtyThousandLevels", state (feedbackTen + deepChain), false },
        { "ThirtyThousandInsideTheParameters", state ("<Parameters><PARAM id=\"Feedback\" value=\"10\"/>" + deepChain + "</Parameters>"), false },
        // Markup inside attribute values closes nothing.
        { "BehindQuotedMarkup", state (feedbackTen + juce::String::repeatedString ("<n a=\"/>\" b='<!--'>", 29999) + "-->"), false },
        { "InsideAnEntityName", state (feedbackTen + "&" + deepChain + ";"), false },
        { "InsideADeclaredEntity", "<?xml version=\"1.0\"?> <!DOCTYPE Zentrove [<!ENTITY deep \"" + deepChain + "\">]> "
                                       + state (feedbackTen + "&deep;").fromFirstOccurrenceOf ("?> ", false, false),
          false },
        { "EndingInsideAHexadecimalReference", "<?xml version=\"1.0\"?> <Zentrove presetPath=\"/presets/After.zt\">" + feedbackTen + "&#x", false },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        setRealValue (processor, zentrove::kParameter_Feedback, 70.0f);
        presets.setPresetPath ("/presets/Before.zt");
        changes.takeCount();
        // Built on the test's own thread, so that the small stack carries only the restoring.
        const auto block = blockOf (utf8 (example.text));

        // The lambda refers to locals and the checks below read the processor straight away, so
        // the call has to last until the thread has finished.
        runOnThreadWithStack (smallHostStackBytes, [&] { restoreState (processor, block); });

        EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Feedback), example.restores ? 10.0f : 70.0f);
        EXPECT_EQ (presets.getPresetName(), example.restores ? "After" : "Before");
        EXPECT_EQ (changes.takeCount(), example.restores ? 1 : 0);
    }
}

TEST_F (HostStateTest, AnAttributeGivenTwiceRestoresAsTheValueInForce)
{
    restoreState (processor, blockOf (utf8 ("<?xml version=\"1.0\"?> <Zentrove presetPath=\"/presets/Twice.zt\"><Parameters>"
                                            "<PARAM id=\"Feedback\" value=\"20\" value=\"90\"/></Parameters></Zentrove>")));
    // Whether 20 or 90 wins is left open. The test only asks that the next save carries the value
    // the parameter really took.
    const auto inForce = realValue (processor, zentrove::kParameter_Feedback);

    ZentroveTemplateAudioProcessor restored;
    restoreState (restored, saveState (processor));
    EXPECT_FLOAT_EQ (realValue (restored, zentrove::kParameter_Feedback), inForce);
}

TEST_F (HostStateTest, AfterAHandMadeStateTheNextSavedStateHoldsThePluginsValues)
{
    struct Case
    {
        const char* name;
        const char* parameterID;
        float valueBefore; // where the parameter stands when the state arrives
        const char* elements;
    };

    // The parameter already stands at the value each element is expected to give, so the restore
    // does not move it: 159.24 is held as 32, an empty value as 1, 12.4 as the step 12, and of two
    // elements the last one counts, 90. With no change in value to prompt a rewrite, the odd text
    // could stay in the tree and get into the next save.
    const Case cases[] = {
        { "BeyondTheRange", "Bounces", 32.0f, "<PARAM id=\"Bounces\" value=\"159.24\"/>" },
        { "Infinite", "Bounces", 32.0f, "<PARAM id=\"Bounces\" value=\"inf\"/>" },
        { "Empty", "Bounces", 1.0f, "<PARAM id=\"Bounces\" value=\"\"/>" },
        { "BetweenSteps", "Bounces", 12.0f, "<PARAM id=\"Bounces\" value=\"12.4\"/>" },
        { "TextAfterTheNumber", "Feedback", 30.0f, "<PARAM id=\"Feedback\" value=\"30 percent\"/>" },
        { "Repeated", "Feedback", 90.0f, "<PARAM id=\"Feedback\" value=\"20\"/><PARAM id=\"Feedback\" value=\"90\"/>" },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        setRealValue (processor, example.parameterID, example.valueBefore);
        // As after the framework's timer has taken the value into the tree.
        processor.getValueTreeState().copyState();
        restoreState (processor, blockOf (utf8 ("<?xml version=\"1.0\"?> <Zentrove presetPath=\"/presets/Hand.zt\"><Parameters>"
                                                + juce::String (example.elements) + "</Parameters></Zentrove>")));
        const auto held = realValue (processor, example.parameterID);
        EXPECT_FLOAT_EQ (held, example.valueBefore);

        const auto saved = saveState (processor);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr);
        const auto* parameters = xml->getChildByName ("Parameters");
        ASSERT_NE (parameters, nullptr);

        // One element per parameter, each with the value the parameter holds.
        EXPECT_EQ (parameters->getNumChildElements(), 14);
        for (const auto* element : parameters->getChildIterator())
        {
            const auto parameterID = element->getStringAttribute ("id");
            // Compares the text and not the number: a left-over "30 percent" would still read as
            // 30 but fails here.
            EXPECT_EQ (element->getStringAttribute ("value"), juce::var (static_cast<double> (realValue (processor, parameterID))).toString())
                << parameterID;
        }

        ZentroveTemplateAudioProcessor restored;
        // Moves the parameter away from the expected value, to 1, or to 2 when 1 is what is
        // expected. Otherwise a restore that did nothing would pass.
        setRealValue (restored, example.parameterID, example.valueBefore == 1.0f ? 2.0f : 1.0f);
        restoreState (restored, saved);
        EXPECT_FLOAT_EQ (realValue (restored, example.parameterID), held);
    }
}

TEST_F (HostStateTest, TheHostsStateThreadNeverSeesAHalfWrittenPresetPath)
{
    // The paths differ in text and length, 252 and 292 characters, so a mixture of the two or a
    // piece of one equals neither. Their length also gives an unguarded copy more time to be
    // caught halfway.
    const juce::String paths[] = { "/presets/" + juce::String::repeatedString ("first ", 40) + ".zt",
                                   "/presets/" + juce::String::repeatedString ("second ", 40) + ".zt" };
    std::atomic<bool> done { false };
    std::atomic<int> unexpected { 0 };

    std::thread host ([&] {
        for (int save = 0; save < 2000; ++save)
        {
            const auto path = presets.getStateXml().getStringAttribute ("presetPath");
            // The default path is allowed because the first saves may come before the first
            // change. Mismatches are only counted here and judged on the test's thread.
            if (path != zentrove::kDefaultPresetPath && path != paths[0] && path != paths[1])
                ++unexpected;
        }
        // Ends the loop below, so the path keeps changing for as long as the host thread is
        // saving.
        done = true;
    });

    // A new string each time, so that the one replaced is freed while the host may be reading it.
    for (int change = 0; ! done; ++change)
        presets.setPresetPath (juce::String (paths[change % 2].toRawUTF8()));

    // Joined before the count is read, and before the locals the thread refers to go out of scope.
    host.join();
    EXPECT_EQ (unexpected.load(), 0);
}
} // namespace
