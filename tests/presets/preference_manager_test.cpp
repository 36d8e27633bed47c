/*
 * Checks how the preference manager reads, keeps and writes values across two files: the user's
 * settings file and an all-users file whose path can be given to the constructor. The tests place
 * files in a temporary home, use a manager, and compare both its answers and what is on disk. A
 * further manager created later shows what was really stored. The inner scopes matter, because
 * destroying a manager is one of the moments at which it may write.
 */
#include "presets/preference_manager.h"
#include "tests/editor/message_loop.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/file_access_recorder.h"

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace veilcast::testing;

class PreferenceManagerTest : public ::testing::Test
{
protected:
    // Declared first because the paths below are built from its folder, and members are
    // initialised in order of declaration.
    TemporaryHome home;
    const juce::File settings = home.folder.getChildFile ("Zentrove/Veilcast v2/Veilcast v2.settings");
    // Stands in for the all-users file under /var, which a test cannot write.
    const juce::File allUsersFolder = home.folder.getChildFile ("all users/Zentrove/Veilcast v2");
    // Takes part only in tests that pass it to the manager's constructor.
    const juce::File allUsers = allUsersFolder.getChildFile ("Veilcast v2.settings");
};

// A preferences file as JUCE writes it, holding one value.
juce::String fileHolding (const juce::String& key, const juce::String& value)
{
    // Key and value are inserted unescaped, so they must not contain characters that are special
    // in XML.
    return "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"" + key + "\" val=\"" + value + "\"/></PROPERTIES>";
}

// Writes the text as the whole file, or removes the file when there is no text.
void placeFile (const juce::File& file, const char* text)
{
    // Deleting a file that does not exist also counts as success, so a case without a file works
    // in a fresh home. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    if (text == nullptr)
        ASSERT_TRUE (file.deleteFile());
    else
        writeFile (file, text);
}

TEST_F (PreferenceManagerTest, ConstructionAndDestructionWithoutUseTouchNoFile)
{
    // Recording starts before construction and is read after destruction, so it spans both.
    FileAccessRecorder recorder;
    {
        zentrove::PreferenceManager preferences;
    }
    EXPECT_TRUE (recorder.paths().empty());
}

TEST_F (PreferenceManagerTest, TheFirstChangeWritesTheFileAtOnceForTheNextInstance)
{
    zentrove::PreferenceManager first;
    EXPECT_EQ (first.getPreference ("EditorScale", 1.0), 1.0);
    EXPECT_FALSE (settings.exists());

    first.setPreference ("EditorScale", 1.4);
    // The first manager is still alive, so the file cannot have come from its destructor.
    ASSERT_TRUE (settings.existsAsFile());
    const auto written = juce::parseXML (settings);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getTagName(), "PROPERTIES");
    EXPECT_EQ (written->getChildByAttribute ("name", "EditorScale")->getDoubleAttribute ("val"), 1.4);

    zentrove::PreferenceManager second;
    EXPECT_EQ (second.getPreference ("EditorScale", 1.0), 1.4);
}

TEST_F (PreferenceManagerTest, AFileThatCannotBeReadGivesDefaultsAndIsNeverWritten)
{
    // This text is not XML, so the file exists but cannot be parsed. The value set below is not
    // even kept in memory: after setting 1.8, the next read still gives the default 1.0.
    writeFile (settings, "EditorScale = 1.6");
    {
        zentrove::PreferenceManager preferences;
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.0);
        preferences.setPreference ("EditorScale", 1.8);
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.0);
    }
    // Compared after the manager is gone, so a write by its destructor would show too.
    EXPECT_EQ (settings.loadFileAsString(), "EditorScale = 1.6");
}

TEST_F (PreferenceManagerTest, AStoredValueThatIsNotANumberReadsAsZero)
{
    writeFile (settings, "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"EditorScale\" val=\"large\"/></PROPERTIES>");
    zentrove::PreferenceManager preferences;
    // The key is present, so the default of 1.0 does not apply; text without a number converts to
    // 0.0.
    EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 0.0);
}

TEST_F (PreferenceManagerTest, AChangeThatCouldNotBeWrittenIsWrittenOnDestruction)
{
    // A file where the maker's folder belongs keeps the preferences from being written.
    const auto obstacle = home.folder.getChildFile ("Zentrove");
    writeFile (obstacle, "in the way");
    {
        zentrove::PreferenceManager preferences;
        preferences.setPreference ("EditorScale", 1.2);
        EXPECT_FALSE (settings.exists());
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.2);
        // The obstacle must go before the scope ends, because the destructor makes the next
        // attempt to write. Until then 1.2 exists only in memory.
        ASSERT_TRUE (obstacle.deleteFile());
    }

    zentrove::PreferenceManager later;
    EXPECT_EQ (later.getPreference ("EditorScale", 1.0), 1.2);
}
TEST_F (PreferenceManagerTest, AReadOnlyFileStaysAsItIsAndTheValueStaysInMemory)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes a file whatever its permissions, so no file is read-only to it";

    const juce::String original { "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"EditorScale\" val=\"1.4\"/></PROPERTIES>" };
    writeFile (settings, original);
    ASSERT_EQ (chmod (settings.getFullPathName().toRawUTF8(), 0444), 0);
    // Confirms that the changed mode took effect before the rest of the test relies on it.
    ASSERT_FALSE (settings.hasWriteAccess());

    {
        zentrove::PreferenceManager preferences;
        preferences.setPreference ("EditorScale", 1.8);
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.8);

        // Past the moment JUCE's own delayed save would write.
        runMessageLoopFor (3500);
        EXPECT_EQ (settings.loadFileAsString(), original);
    }

    // Repeated after destruction, which must leave a read-only file alone as well.
    EXPECT_EQ (settings.loadFileAsString(), original);
    EXPECT_FALSE (settings.hasWriteAccess());

    // Once the file can be written to again, the change kept in memory is written on destruction.
    {
        zentrove::PreferenceManager preferences;
        preferences.setPreference ("EditorScale", 1.6);
        // Write permission returns after the value was set and just before the scope ends, so a
        // stored 1.6 can only come from the destructor.
        ASSERT_EQ (chmod (settings.getFullPathName().toRawUTF8(), 0644), 0);
    }

    zentrove::PreferenceManager later;
    EXPECT_EQ (later.getPreference ("EditorScale", 1.0), 1.6);
}

TEST_F (PreferenceManagerTest, AKeyTheUsersFileLacksIsReadFromTheAllUsersFileAsTheUsersFileWouldBe)
{
    const auto infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* stored;
        double expected;
    } values[] = {
        { "1.7", 1.7 },
        // Read unbounded, these exponents overflow and wrap past the sign.
        { "30.00001e380190734863", infinity },
        { "30.00001e-380190734863", 0.0 },
        { "large", 0.0 },
    };
    const struct
    {
        const char* name;
        const char* text;
    } usersFiles[] = {
        { "no user's file", nullptr },
        { "a user's file with another key", "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"Other\" val=\"2\"/></PROPERTIES>" },
    };

    for (const auto& usersFile : usersFiles)
    {
        for (const auto& value : values)
        {
            SCOPED_TRACE (juce::String (usersFile.name) + ", " + value.stored);
            // Both files are placed anew for each of the eight combinations, so none sees what an
            // earlier one left behind.
            placeFile (settings, usersFile.text);
            writeFile (allUsers, fileHolding ("EditorScale", value.stored));

            zentrove::PreferenceManager preferences (allUsers);
            // The default 1.25 equals none of the expected values, so falling back to it cannot
            // pass for a value read from the file.
            EXPECT_EQ (preferences.getPreference ("EditorScale", 1.25), value.expected);
            EXPECT_EQ (preferences.getPreference ("Absent", 1.25), 1.25);
        }
    }
}

TEST_F (PreferenceManagerTest, TheUsersValueComesFirstThenTheAllUsersOneThenTheDefault)
{
    // The table below keeps raw pointers into these strings, so they must stay alive and unchanged
    // while it is in use.
    const auto usersValue = fileHolding ("EditorScale", "1.2");
    const auto allUsersValue = fileHolding ("EditorScale", "1.7");
    const auto otherKey = fileHolding ("Other", "2");
    const char* unreadable = "EditorScale = 1.6";

    // Each source has its own number, so the result tells where it came from: 1.2 is the user's,
    // 1.7 the all-users one, 1.6 stands in the unreadable text and 1.0 is the default. A null text
    // means that the file is removed.
    const struct
    {
        const char* name;
        const char* usersFile;
        const char* allUsersFile;
        double expected;
    } cases[] = {
        { "both have the key: the user's", usersValue.toRawUTF8(), allUsersValue.toRawUTF8(), 1.2 },
        { "only the all-users file has it", otherKey.toRawUTF8(), allUsersValue.toRawUTF8(), 1.7 },
        { "neither has it", otherKey.toRawUTF8(), otherKey.toRawUTF8(), 1.0 },
        { "no files at all", nullptr, nullptr, 1.0 },
        { "an unreadable all-users file is ignored", nullptr, unreadable, 1.0 },
        { "an unreadable all-users file leaves the user's value", usersValue.toRawUTF8(), unreadable, 1.2 },
        // The user's own value may be in the file that cannot be read.
        { "an unreadable user's file gives the default", unreadable, allUsersValue.toRawUTF8(), 1.0 },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        placeFile (settings, row.usersFile);
        placeFile (allUsers, row.allUsersFile);

        zentrove::PreferenceManager preferences (allUsers);
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), row.expected);
    }
}

TEST_F (PreferenceManagerTest, ASetValueWinsOverTheAllUsersOne)
{
    writeFile (allUsers, fileHolding ("EditorScale", "1.7"));
    {
        zentrove::PreferenceManager preferences (allUsers);
        // Establishes that 1.7 is in effect first, so the 1.3 read back afterwards is a real
        // override.
        ASSERT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.7);
        preferences.setPreference ("EditorScale", 1.3);
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.3);
    }

    // The all-users file still holds 1.7, so 1.3 can only come from what the first manager stored
    // for the user.
    zentrove::PreferenceManager later (allUsers);
    EXPECT_EQ (later.getPreference ("EditorScale", 1.0), 1.3);
}

TEST_F (PreferenceManagerTest, SettingAPreferenceWritesOnlyTheUsersFile)
{
    // Laid out as JUCE would never write it, so that any rewrite shows, even of the same values.
    const juce::String allUsersText { "<PROPERTIES>\n  <VALUE name=\"EditorScale\" val=\"1.7\" />\n"
                                      "  <VALUE name=\"Other\" val=\"2\" />\n</PROPERTIES>\n" };

    for (const auto withAllUsersFile : { true, false })
    {
        SCOPED_TRACE (withAllUsersFile ? "with an all-users file" : "without one");
        // Both passes share one home, so each begins by removing the user's file and emptying the
        // all-users folder; otherwise the second pass would find the files of the first.
        placeFile (settings, nullptr);
        allUsersFolder.deleteRecursively();
        ASSERT_TRUE (allUsersFolder.createDirectory().wasOk());

        if (withAllUsersFile)
            writeFile (allUsers, allUsersText);

        // Counts every entry in the folder, nested ones included, so a stray extra file shows as
        // well as a changed one. The content is compared byte by byte, not parsed. It runs right
        // after the set, after the message loop and after destruction, the three moments at which
        // a write could have happened.
        const auto expectAllUsersFolderAsPlaced = [&]
        {
            const auto inFolder = allUsersFolder.findChildFiles (juce::File::findFilesAndDirectories, true);
            EXPECT_EQ (inFolder.size(), withAllUsersFile ? 1 : 0);

            if (! withAllUsersFile)
                return;

            juce::MemoryBlock bytes;
            EXPECT_TRUE (allUsers.loadFileAsData (bytes));
            EXPECT_EQ (bytes, juce::MemoryBlock (allUsersText.toRawUTF8(), allUsersText.getNumBytesAsUTF8()));
        };

        {
            zentrove::PreferenceManager preferences (allUsers);
            // Reading the other key first makes the manager use the all-users value, 2.0, before
            // it saves; the check of the user's file at the end shows that this value was not
            // copied along.
            EXPECT_EQ (preferences.getPreference ("Other", 1.0), withAllUsersFile ? 2.0 : 1.0);
            preferences.setPreference ("EditorScale", 1.3);
            expectAllUsersFolderAsPlaced();

            // Past the moment JUCE's own delayed save would write.
            runMessageLoopFor (3500);
            expectAllUsersFolderAsPlaced();
        }

        expectAllUsersFolderAsPlaced();

        // The user's file holds the set value and nothing taken from the all-users file.
        const auto written = juce::parseXML (settings);
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (written->getNumChildElements(), 1);
        const auto* value = written->getChildByAttribute ("name", "EditorScale");
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (value->getDoubleAttribute ("val"), 1.3);
    }
}
} // namespace
