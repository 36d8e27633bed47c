/*
 * Checks how presets are saved, loaded, listed and stepped through, and what the user is told when
 * a file cannot be used. The tests drive a processor's preset manager and then compare parameter
 * values, the preset name, the number of change notifications and the recorded warnings. What was
 * saved is often read back by a second processor, so that the values must come from the file. A
 * well-formed file with the wrong root or product warns, while a broken or unreadable one is
 * passed over silently, and the stepping tests build on that difference.
 */
#include "common/constants.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/small_stack_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace veilcast::testing;

// The attributes are pasted straight after the tag name, so they must bring their own leading
// space; an empty string gives a bare root. The line break after the declaration matters too,
// because the nesting test cuts the text there to put a document type in between.
juce::String presetText (const juce::String& rootTag, const juce::String& rootAttributes, const juce::String& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + rootAttributes + ">" + content + "</" + rootTag + ">";
}

// A preset file as this system writes it, with the given content of its root.
juce::String ourPreset (const juce::String& content)
{
    return presetText ("Zentrove", " product=\"Veilcast v2\"", content);
}

// The value 10 differs from the 50 a new processor holds and from the 70 some tests set first, so
// Feedback alone shows whether this content was loaded.
const juce::String feedbackTen { "<Parameters><PARAM id=\"Feedback\" value=\"10\"/></Parameters>" };

// The order of the members matters: the temporary home exists before the processor is built, and
// the change counter, declared after the processor whose manager it listens to, is destroyed
// before it. The user folder is only named here; tests that save into it have to create it.
class PresetManagerTest : public ::testing::Test
{
protected:
    // Saves a preset whose Bounces value tells it apart.
    juce::File savePresetWithBounces (const juce::File& file, float bounces)
    {
        // Saving does not create missing folders, so the parent must exist first.
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        // A processor of its own does the writing, so the fixture's parameters, preset name and
        // change count stay untouched.
        ZentroveTemplateAudioProcessor writer;
        setRealValue (writer, zentrove::kParameter_Bounces, bounces);
        writer.getPresetManager().savePreset (file);
        EXPECT_TRUE (file.existsAsFile());
        return file;
    }

    TemporaryHome home;
    WarningRecorder recorder;
    ZentroveTemplateAudioProcessor processor;
    zentrove::PresetManager& presets = processor.getPresetManager();
    ChangeCounter changes { presets };
    const juce::File userFolder = juce::File (zentrove::kProductPresetPath).getChildFile ("User");
};

TEST_F (PresetManagerTest, AFreshInstanceIsNamedDefaultAndReadsNoPreset)
{
    savePresetWithBounces (factoryFolder().getChildFile ("Default.zt"), 5.0f);

    ZentroveTemplateAudioProcessor fresh;
    EXPECT_EQ (fresh.getPresetManager().getPresetName(), "Default");
    // The factory file holds 5 and is also called "Default", so the name alone would not tell
    // whether it had been read. The built-in 12 shows that it was not.
    EXPECT_EQ (realValue (fresh, zentrove::kParameter_Bounces), 12.0f);
}

TEST_F (PresetManagerTest, APresetItWroteLoadsBackEveryParameter)
{
    // The reader below starts from the defaults, so values that differ from them can match only if
    // the file carried them.
    setNonDefaultValues (processor);
    const auto file = userFolder.getChildFile ("Everything.zt");
    ASSERT_TRUE (userFolder.createDirectory().wasOk());
    presets.savePreset (file);
    EXPECT_EQ (presets.getPresetName(), "Everything");
    // Saving makes the new file the current preset, which counts as one change, just as loading
    // does.
    EXPECT_EQ (changes.takeCount(), 1);

    ZentroveTemplateAudioProcessor reader;
    ChangeCounter readerChanges { reader.getPresetManager() };
    reader.getPresetManager().loadPreset (file);

    for (const auto& [parameterID, value] : nonDefaultValues())
        EXPECT_FLOAT_EQ (realValue (reader, parameterID), value) << parameterID;
    EXPECT_EQ (reader.getPresetManager().getPresetName(), "Everything");
    EXPECT_EQ (readerChanges.takeCount(), 1);
    EXPECT_TRUE (recorder.warnings.empty());
}

TEST_F (PresetManagerTest, APresetFileIsIndentedXmlWithTheProductAndOneParametersChild)
{
    const auto file = home.folder.getChildFile ("Layout.zt");
    presets.savePreset (file);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Zentrove product=\"Veilcast v2\" version=\"2.0.3\">\r\n  <Parameters>\r\n    <PARAM id=\""));
    // With every CRLF pair removed, a remaining line feed or carriage return would be a line
    // ending of the wrong kind.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), 1);
    const auto* parameters = root->getChildElement (0);
    EXPECT_EQ (parameters->getTagName(), "Parameters");
    // One element for each parameter, with nothing but its id and its value as attributes.
    EXPECT_EQ (parameters->getNumChildElements(), 14);
    for (const auto* element : parameters->getChildIterator())
    {
        EXPECT_EQ (element->getTagName(), "PARAM");
        EXPECT_EQ (element->getNumAttributes(), 2);
    }
    EXPECT_EQ (parameters->getChildByAttribute ("id", "Frequency")->getDoubleAttribute ("value"), 2.5);
}

TEST_F (PresetManagerTest, SavingTakesAValueTheTreeHasNotCaughtUpWith)
{
    ASSERT_TRUE (userFolder.createDirectory().wasOk());
    const auto file = userFolder.getChildFile ("Fresh.zt");
    setRealValue (processor, zentrove::kParameter_Feedback, 90.0f);

    // The framework copies the value into its tree only on its next timer tick.
    const auto treeElement = processor.getValueTreeState().state.getChildWithProperty ("id", zentrove::kParameter_Feedback);
    // Makes sure the tree is still behind the parameter. Had it already caught up, saving the
    // stale tree would give 90 as well and the test would prove nothing.
    ASSERT_EQ (static_cast<float> (treeElement.getProperty ("value")), 50.0f);

    presets.savePreset (file);

    ZentroveTemplateAudioProcessor reader;
    reader.getPresetManager().loadPreset (file);
    EXPECT_FLOAT_EQ (realValue (reader, zentrove::kParameter_Feedback), 90.0f);
}

TEST_F (PresetManagerTest, AParameterThatAPresetLeavesOutKeepsItsValueInLaterSaves)
{
    setRealValue (processor, zentrove::kParameter_Feedback, 80.0f);
    // Brings the tree up to date at once, so the 80 is already in it when the partial preset is
    // loaded.
    processor.getValueTreeState().copyState();

    const auto partial = home.folder.getChildFile ("Partial.zt");
    writeFile (partial, ourPreset ("<Parameters><PARAM id=\"Bounces\" value=\"3\"/></Parameters>"));
    presets.loadPreset (partial);
    ASSERT_EQ (presets.getPresetName(), "Partial");
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Feedback), 80.0f);

    const auto saved = home.folder.getChildFile ("Saved.zt");
    presets.savePreset (saved);

    ZentroveTemplateAudioProcessor reader;
    reader.getPresetManager().loadPreset (saved);
    // The saved file must hold both the 3 that was loaded and the 80 that the partial preset never
    // mentioned.
    EXPECT_FLOAT_EQ (realValue (reader, zentrove::kParameter_Bounces), 3.0f);
    EXPECT_FLOAT_EQ (realValue (reader, zentrove::kParameter_Feedback), 80.0f);
}

TEST_F (PresetManagerTest, AfterAHandMadePresetASavedPresetHoldsThePluginsValues)
{
    // Bounces already stands at 32, the value that 159.24 is clamped to. The load therefore does
    // not move the parameter, and the saved file must still say 32.0 and not repeat the text of
    // the hand-made preset.
    setRealValue (processor, zentrove::kParameter_Bounces, 32.0f);
    processor.getValueTreeState().copyState();

    const auto handMade = home.folder.getChildFile ("Hand.zt");
    writeFile (handMade, ourPreset ("<Parameters><PARAM id=\"Bounces\" value=\"159.24\"/><PARAM id=\"Depth\" value=\"20\"/>"
                                    "<PARAM id=\"Depth\" value=\"\"/></Parameters>"));
    presets.loadPreset (handMade);
    ASSERT_EQ (presets.getPresetName(), "Hand");

    const auto saved = home.folder.getChildFile ("Saved.zt");
    presets.savePreset (saved);
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    const auto* parameters = xml->getChildByName ("Parameters");
    ASSERT_NE (parameters, nullptr);
    // The hand-made file named two parameters and one of them twice, yet the saved file has one
    // element for each of the 14.
    EXPECT_EQ (parameters->getNumChildElements(), 14);
    EXPECT_EQ (parameters->getChildByAttribute ("id", "Bounces")->getStringAttribute ("value"), "32.0");
    // Neither the 20 nor the empty text of the doubled Depth may turn up in the saved file.
    EXPECT_EQ (parameters->getChildByAttribute ("id", "Depth")->getStringAttribute ("value"), "0.0");
}

TEST_F (PresetManagerTest, LoadingTakesTheNamedParametersAndIgnoresUnknownOnes)
{
    setRealValue (processor, zentrove::kParameter_Bounces, 20.0f);
    // Only the last extension is removed for the name, so "Some.Part.zt" becomes "Some.Part".
    const auto file = home.folder.getChildFile ("Some.Part.zt");
    // The child is found whatever the case of its tag.
    writeFile (file, ourPreset ("<parameters><PARAM id=\"Feedback\" value=\"10\"/><PARAM id=\"Unknown\" value=\"5\"/>"
                                            "<PARAM id=\"Depth\" value=\"nan\"/><PARAM id=\"Spread\" value=\"1000\"/></parameters>"));
    presets.loadPreset (file);

    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Feedback), 10.0f);
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), 20.0f);
    // A value beyond the range is clamped; one that is not a number leaves the parameter alone.
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Spread), 100.0f);
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Depth), 0.0f);
    EXPECT_EQ (presets.getPresetName(), "Some.Part");
    // One load sends one notification, however many parameters it sets.
    EXPECT_EQ (changes.takeCount(), 1);
    EXPECT_TRUE (recorder.warnings.empty());
}

TEST_F (PresetManagerTest, FilesItCannotUseChangeNothing)
{
    struct Case
    {
        const char* name;
        const char* text; // nullptr: no file at all
        // Set for files that parse as XML but whose root tag or product does not match exactly,
        // upper and lower case included. Broken XML, a missing file and a right root without a
        // Parameters child of its own stay silent.
        bool warns;
    };

    // The cases below keep raw pointers into these strings, so the array must be declared before
    // them and must not change while they are in use.
    const juce::String texts[] = {
        presetText ("zentrove", " product=\"Veilcast v2\"", feedbackTen),
        presetText ("Other", " product=\"Veilcast v2\"", feedbackTen),
        presetText ("Zentrove", "", feedbackTen),
        presetText ("Zentrove", " product=\"veilcast v2\"", feedbackTen),
        presetText ("Zentrove", " product=\"\"", feedbackTen),
        ourPreset ("<Other>" + feedbackTen + "</Other>"),
    };

    const Case cases[] = {
        { "Missing", nullptr, false },
        { "Empty", "", false },
        { "NotXml", "Feedback = 10", false },
        { "Truncated", "<?xml version=\"1.0\"?><Zentrove product=\"Veilcast v2\"><Parameters><PARAM id=\"Feedback\" value=\"10\"", false },
        { "RootInOtherCase", texts[0].toRawUTF8(), true },
        { "OtherRoot", texts[1].toRawUTF8(), true },
        { "NoProduct", texts[2].toRawUTF8(), true },
        { "ProductInOtherCase", texts[3].toRawUTF8(), true },
        { "EmptyProduct", texts[4].toRawUTF8(), true },
        { "ParametersNotAChildOfTheRoot", texts[5].toRawUTF8(), false },
        // A UTF-8 sequence cut short by the end of the file.
        { "BrokenUtf8", "<?xml version=\"1.0\"?><Zentrove product=\"Veilcast v2\"><Parameters>\xc6", false },
        { "ProcessingInstructionInsideAnElement", "<?xml version=\"1.0\"?><Zentrove product=\"Veilcast v2\"><Parameters>x<?pi?>y</Parameters></Zentrove>", false },
    };

    // Set only once, because no case may change it; each pass of the loop relies on the one before
    // having left the parameter, the name and the change count alone.
    setRealValue (processor, zentrove::kParameter_Feedback, 70.0f);

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        const auto file = home.folder.getChildFile (juce::String (example.name) + ".zt");
        if (example.text != nullptr)
        {
            // Written as raw bytes, so that the cut-off UTF-8 sequence reaches the file exactly as
            // it stands in the table.
            ASSERT_TRUE (file.replaceWithData (example.text, std::strlen (example.text)));
        }

        recorder.warnings.clear();
        presets.loadPreset (file);

        EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Feedback), 70.0f);
        EXPECT_EQ (presets.getPresetName(), "Default");
        EXPECT_EQ (changes.takeCount(), 0);
        ASSERT_EQ (recorder.warnings.size(), example.warns ? 1u : 0u);
        if (example.warns)
        {
            EXPECT_EQ (recorder.warnings[0].getMessage(),
                       "Unable to read data from preset \"" + juce::String (example.name)
                           + "\": incompatible format. Please remove this file from the preset folder.");
        }
    }
}

TEST_F (PresetManagerTest, ElementsNestedBeyondThirtyTwoLevelsAreRefusedOnASmallStack)
{
    struct Case
    {
        const char* name;
        // Owns its text, unlike the table of the test above, because these texts are put together
        // as temporaries that a raw pointer would outlive.
        juce::String text;
        bool loads;
    };

    // The root, its "Parameters" and a chain of elements beside them.
    const auto withChain = [] (int chainLevels) { return ourPreset (feedbackTen + nestedElements (chainLevels)); };
    // Under the root this makes 30000 levels, 1 + 29999.
    const auto deepChain = nestedElements (29999);

    // The root is the first level, so a chain of 31 ends at level 32 and loads, while a chain of
    // 32 ends at level 33 and is refused. The chain stands beside the Parameters element, so a
    // refused file has usable parameters that must still not be applied. For the declared entity,
    // everything up to the first line break of the preset text is cut off, because the case brings
    // its own XML declaration.
    const Case cases[] = {
        { "AtTheLimit", withChain (31), true },
        { "OneLevelDeeper", withChain (32), false },
        { "ThirtyThousandLevels", withChain (29999), false },
        // A reference to an unknown entity whose name is elements: the parser reads them as such.
        { "InsideAnEntityName", ourPreset (feedbackTen + "&" + deepChain + ";"), false },
        { "InsideADeclaredEntity", "<?xml version=\"1.0\"?>\n<!DOCTYPE Zentrove [<!ENTITY deep \"" + deepChain + "\">]>\n"
                                       + ourPreset (feedbackTen + "&deep;").fromFirstOccurrenceOf ("\n", false, false),
          false },
        // The parser steps past the end of a text that stops inside a hexadecimal reference.
        { "EndingInsideAHexadecimalReference", "<?xml version=\"1.0\"?><Zentrove product=\"Veilcast v2\">" + feedbackTen + "&#x4", false },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        // Set again for each case, since a case that loads leaves 10 behind.
        setRealValue (processor, zentrove::kParameter_Feedback, 70.0f);
        // Gives each case the same known name to start from. Setting the path notifies listeners,
        // so the count is emptied right afterwards.
        presets.setPresetPath (home.folder.getChildFile ("Before.zt").getFullPathName());
        changes.takeCount();
        const auto file = home.folder.getChildFile (juce::String (example.name) + ".zt");
        writeFile (file, example.text);

        // Running out of stack here would end the whole test program, so a refusal must come
        // before anything descends into the deep elements. The lambda borrows the file by
        // reference and the checks follow at once, so the call may return only when the load is
        // over.
        runOnThreadWithStack (smallHostStackBytes, [&] { presets.loadPreset (file); });

        EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Feedback), example.loads ? 10.0f : 70.0f);
        EXPECT_EQ (presets.getPresetName(), example.loads ? example.name : "Before");
        EXPECT_EQ (changes.takeCount(), example.loads ? 1 : 0);
        // Files nested too deeply are refused without a warning, like broken XML.
        EXPECT_TRUE (recorder.warnings.empty());
    }
}

TEST_F (PresetManagerTest, TheWarningIsAnOkBoxWithTheProductsTitle)
{
    // Called without an instance: the text depends only on the name passed in, and no preset has
    // to be loaded.
    zentrove::PresetManager::showAlertForPreset ("Odd");

    ASSERT_EQ (recorder.warnings.size(), 1u);
    const auto& warning = recorder.warnings[0];
    EXPECT_EQ (warning.getIconType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (warning.getTitle(), "Zentrove Veilcast v2");
    EXPECT_EQ (warning.getMessage(), "Unable to read data from preset \"Odd\": incompatible format. Please remove this file from the preset folder.");
    ASSERT_EQ (warning.getNumButtons(), 1);
    EXPECT_EQ (warning.getButtonText (0), "OK");
    EXPECT_EQ (warning.getAssociatedComponent(), nullptr);
}

TEST_F (PresetManagerTest, AFailedSaveWarnsAndKeepsTheCurrentPreset)
{
    // Saving proposes the user folder, which nothing creates.
    const auto file = userFolder.getChildFile ("Lost.zt");
    // The parent folder is missing, so the write fails. The name must stay "Default" and no change
    // may be sent, because the new path counts only once the file is written.
    presets.savePreset (file);

    EXPECT_FALSE (file.exists());
    EXPECT_EQ (presets.getPresetName(), "Default");
    EXPECT_EQ (changes.takeCount(), 0);
    ASSERT_EQ (recorder.warnings.size(), 1u);
    const auto& warning = recorder.warnings[0];
    EXPECT_EQ (warning.getTitle(), "Zentrove Veilcast v2");
    EXPECT_EQ (warning.getIconType(), juce::MessageBoxIconType::WarningIcon);
    // This warning gives the full path, where the one for an incompatible preset gives only its
    // name.
    EXPECT_EQ (warning.getMessage(), "Unable to write preset \"" + file.getFullPathName()
                                         + "\": the file could not be written. Please choose a folder that exists and can be written to.");
}

TEST_F (PresetManagerTest, SavingKeepsTheNameItIsGiven)
{
    const auto file = home.folder.getChildFile ("NoExtension");
    presets.savePreset (file);

    EXPECT_TRUE (file.existsAsFile());
    // No ".zt" is added: the file keeps the exact name it was given, and the preset is named after
    // it.
    EXPECT_EQ (presets.getPresetName(), "NoExtension");
    EXPECT_EQ (changes.takeCount(), 1);
}

TEST_F (PresetManagerTest, TheListHoldsThePresetFilesBesideTheCurrentOne)
{
    const auto folder = home.folder.getChildFile ("Presets");
    const auto a = savePresetWithBounces (folder.getChildFile ("a.zt"), 2.0f);
    const auto b = savePresetWithBounces (folder.getChildFile ("b.zt"), 3.0f);
    writeFile (folder.getChildFile ("notes.txt"), "not a preset");
    // A folder that is named like a preset and holds one. Neither the folder itself nor the file
    // inside it may appear in the list.
    savePresetWithBounces (folder.getChildFile ("Nested.zt").getChildFile ("c.zt"), 4.0f);

    EXPECT_TRUE (presets.getPresetList().isEmpty()); // no factory folder yet

    presets.loadPreset (a);
    auto list = presets.getPresetList();
    // The order of the list is not part of what is checked here, so it is sorted before the
    // comparison.
    list.sort();
    EXPECT_EQ (list, juce::Array<juce::File> ({ a, b }));
}

TEST_F (PresetManagerTest, SteppingFollowsTheSortedFolderAndWrapsAround)
{
    const auto folder = home.folder.getChildFile ("Presets");
    // The files are written in the order b, c, a, so the steps below can follow the alphabet only
    // if the manager sorts them.
    savePresetWithBounces (folder.getChildFile ("b.zt"), 3.0f);
    savePresetWithBounces (folder.getChildFile ("c.zt"), 4.0f);
    const auto a = savePresetWithBounces (folder.getChildFile ("a.zt"), 2.0f);
    presets.loadPreset (a);
    changes.takeCount();

    // Starting at a, two steps reach c and the third wraps round to a; the first step back then
    // wraps from a to c.
    const std::pair<bool, const char*> steps[] = { { true, "b" }, { true, "c" }, { true, "a" }, { false, "c" }, { false, "b" } };
    for (const auto& [forwards, name] : steps)
    {
        SCOPED_TRACE (name);
        if (forwards)
            presets.loadNextPreset();
        else
            presets.loadPreviousPreset();

        EXPECT_EQ (presets.getPresetName(), name);
        // The files hold 2, 3 and 4 for a, b and c; for "c" this gives 2 + 2 = 4.
        EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), static_cast<float> (name[0] - 'a' + 2));
        EXPECT_EQ (changes.takeCount(), 1);
    }
}

TEST_F (PresetManagerTest, SteppingFromAPresetOutsideTheListFallsBackToTheDefault)
{
    // Without the ".zt" extension the file is not listed even in its own folder, so the current
    // preset has no position to step from.
    const auto outside = home.folder.getChildFile ("Mine");
    presets.savePreset (outside);
    changes.takeCount();

    // Without a default preset nothing changes.
    presets.loadNextPreset();
    EXPECT_EQ (presets.getPresetName(), "Mine");
    EXPECT_EQ (changes.takeCount(), 0);

    // Now the fallback has a file to load. The step goes backwards this time, so both directions
    // are covered.
    savePresetWithBounces (factoryFolder().getChildFile ("Default.zt"), 5.0f);
    presets.loadPreviousPreset();
    EXPECT_EQ (presets.getPresetName(), "Default");
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), 5.0f);
}

TEST_F (PresetManagerTest, AForeignFileStopsEveryStepOntoIt)
{
    const auto folder = home.folder.getChildFile ("Presets");
    const auto a = savePresetWithBounces (folder.getChildFile ("a.zt"), 2.0f);
    writeFile (folder.getChildFile ("b.zt"), presetText ("Other", "", feedbackTen));
    presets.loadPreset (a);

    // The failed step leaves a as the current preset, so the second attempt meets b again and
    // warns once more, which makes two warnings in all.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        presets.loadNextPreset();
        EXPECT_EQ (presets.getPresetName(), "a");
    }

    ASSERT_EQ (recorder.warnings.size(), 2u);
    EXPECT_TRUE (recorder.warnings[1].getMessage().contains ("\"b\""));
}

// What a file in the preset folder holds, for the stepping table below.
enum class Entry
{
    preset, // one of ours, whose Bounces value is its position in the folder plus one
    notXml,
    withoutParameters,
    // Well-formed XML with another root tag. In the stepping table this is the one kind that warns
    // and ends the step; the other unusable kinds are passed over.
    foreign,
    danglingLink,
    folder
};

// Fills the folder with the entries, named "a.zt", "b.zt" and so on.
void fillPresetFolder (const juce::File& folder, const std::vector<Entry>& entries)
{
    // A failed ASSERT leaves only this function, which must return void for that; the test that
    // called it carries on.
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (size_t position = 0; position < entries.size(); ++position)
    {
        // Position 0 gives "a.zt", position 1 "b.zt" and so on, so the order of the entries is
        // also the order of stepping. The names stay letters for up to 26 entries.
        const auto file = folder.getChildFile (juce::String::charToString (static_cast<juce::juce_wchar> ('a' + position)) + ".zt");

        switch (entries[position])
        {
            case Entry::preset:
                // The third entry, c.zt, holds 3, so the value tells which file was loaded.
                writeFile (file, ourPreset ("<Parameters><PARAM id=\"Bounces\" value=\"" + juce::String (position + 1) + "\"/></Parameters>"));
                break;
            case Entry::notXml: writeFile (file, "Bounces = 3"); break;
            case Entry::withoutParameters: writeFile (file, ourPreset ("")); break;
            case Entry::foreign: writeFile (file, presetText ("Other", "", feedbackTen)); break;
            // The call is made on the target and takes the link as its argument. Nothing creates
            // "missing", so the link leads nowhere.
            case Entry::danglingLink: ASSERT_TRUE (folder.getChildFile ("missing").createSymbolicLink (file, true)); break;
            case Entry::folder: ASSERT_TRUE (file.createDirectory().wasOk()); break;
        }
    }
}

TEST_F (PresetManagerTest, SteppingPassesFilesThatCannotBeLoadedAndStopsAtAForeignOne)
{
    struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        char start;
        bool forwards;
        char reached; // the start again when nothing else loads
        int warnings;
    };

    using E = Entry;
    // In "ForwardsAcrossTheEnd" the step from b passes the dangling c, wraps round and loads a. In
    // "OnlyTheCurrentOneLoads" it passes b and c and comes back to a, which is loaded again. In
    // "ForeignBehindABrokenOne" it passes b and stops at c with a warning, so d is never reached
    // and a stays current.
    const Case cases[] = {
        { "DanglingLink", { E::preset, E::danglingLink, E::preset }, 'a', true, 'c', 0 },
        { "NotXml", { E::preset, E::notXml, E::preset }, 'a', true, 'c', 0 },
        { "WithoutParameters", { E::preset, E::withoutParameters, E::preset }, 'a', true, 'c', 0 },
        { "FolderNamedLikeAPreset", { E::preset, E::folder, E::preset }, 'a', true, 'c', 0 },
        { "SeveralBackwardsAcrossTheStart", { E::preset, E::notXml, E::preset, E::danglingLink, E::notXml }, 'c', false, 'a', 0 },
        { "ForwardsAcrossTheEnd", { E::preset, E::preset, E::danglingLink }, 'b', true, 'a', 0 },
        { "OnlyTheCurrentOneLoads", { E::preset, E::notXml, E::danglingLink }, 'a', true, 'a', 0 },
        { "ForeignBehindABrokenOne", { E::preset, E::notXml, E::foreign, E::preset }, 'a', true, 'a', 1 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        // Each case gets a folder of its own, so files of earlier cases cannot appear among its
        // steps.
        const auto folder = home.folder.getChildFile (example.name);
        fillPresetFolder (folder, example.entries);
        const auto startFile = folder.getChildFile (juce::String::charToString (example.start) + ".zt");
        presets.loadPreset (startFile);
        ASSERT_EQ (presets.getPresetName(), juce::String::charToString (example.start));

        // Tells a reload of the start apart from no load at all.
        setRealValue (processor, zentrove::kParameter_Bounces, 30.0f);
        // Loading the start preset was itself a change, so the count is emptied to cover only the
        // step.
        changes.takeCount();
        recorder.warnings.clear();

        if (example.forwards)
            presets.loadNextPreset();
        else
            presets.loadPreviousPreset();

        // In this table a step either loads a file or ends in a warning. After a load, Bounces is
        // the place of the reached file plus one, so 'c' gives 3; otherwise the 30 set above must
        // remain.
        const auto loads = example.warnings == 0;
        EXPECT_EQ (presets.getPresetName(), juce::String::charToString (example.reached));
        EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), loads ? static_cast<float> (example.reached - 'a' + 1) : 30.0f);
        EXPECT_EQ (changes.takeCount(), loads ? 1 : 0);
        EXPECT_EQ (recorder.warnings.size(), static_cast<size_t> (example.warnings));
    }
}

TEST_F (PresetManagerTest, SteppingWhereNoFileLoadsChangesNothing)
{
    const auto folder = home.folder.getChildFile ("Broken");
    fillPresetFolder (folder, { Entry::preset, Entry::notXml, Entry::danglingLink });
    const auto current = folder.getChildFile ("a.zt");
    presets.loadPreset (current);
    // The current preset breaks after it was loaded.
    writeFile (current, "broken");
    // The file held 1 when it was loaded, so 30 shows that neither step reloads it.
    setRealValue (processor, zentrove::kParameter_Bounces, 30.0f);
    changes.takeCount();

    // Each step finds b, c and finally a itself unusable, so the search must end after one full
    // round instead of circling for ever.
    presets.loadNextPreset();
    presets.loadPreviousPreset();

    EXPECT_EQ (presets.getPresetName(), "a");
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), 30.0f);
    EXPECT_EQ (changes.takeCount(), 0);
    EXPECT_TRUE (recorder.warnings.empty());
}

TEST_F (PresetManagerTest, SteppingPassesAFileThatCannotBeRead)
{
    const auto folder = home.folder.getChildFile ("Locked");
    fillPresetFolder (folder, { Entry::preset, Entry::preset, Entry::preset });
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permissions; the dangling link in the stepping table stands for a file that cannot be read";

    const auto locked = folder.getChildFile ("b.zt");
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
    // Makes sure the permissions really keep the file from being read; otherwise b would load and
    // the test would check something else.
    ASSERT_TRUE (locked.loadFileAsString().isEmpty());

    presets.loadPreset (folder.getChildFile ("a.zt"));
    presets.loadNextPreset();
    EXPECT_EQ (presets.getPresetName(), "c");
    // The third entry holds 3, so the step went past b and loaded c.
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), 3.0f);
}

TEST_F (PresetManagerTest, TheOnlyPresetOfAFolderIsReloadedByEitherStep)
{
    const auto only = savePresetWithBounces (home.folder.getChildFile ("Solo").getChildFile ("only.zt"), 7.0f);
    presets.loadPreset (only);

    // Moved away from the stored 7 before each step, because the preset name is the same with or
    // without a reload.
    setRealValue (processor, zentrove::kParameter_Bounces, 30.0f);
    presets.loadNextPreset();
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), 7.0f);

    setRealValue (processor, zentrove::kParameter_Bounces, 30.0f);
    presets.loadPreviousPreset();
    EXPECT_FLOAT_EQ (realValue (processor, zentrove::kParameter_Bounces), 7.0f);
    EXPECT_EQ (presets.getPresetName(), "only");
}

TEST_F (PresetManagerTest, SettingThePathRenamesTheCurrentPresetAndTellsListeners)
{
    // Nothing is loaded from this path, so it need not lead to a file; the name is simply its last
    // part without the extension.
    presets.setPresetPath ("/somewhere/Night Drive.zt");
    EXPECT_EQ (presets.getPresetName(), "Night Drive");
    EXPECT_EQ (changes.takeCount(), 1);
}
} // namespace
