/*
 * Checks when preferences are read from and written to the settings file, and what a caller gets
 * when that file is missing, malformed or cannot be written. Each test has a temporary home of its
 * own. Where a value must have reached the disk, a later PreferenceManager reads it back, since
 * the one that set it could answer from memory.
 */
#include "presets/preference_manager.h"
#include "tests/editor/message_loop.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/file_access_recorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace veilcast::testing;

class PreferenceManagerTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    // Built from home.folder, so it has to stay declared after home.
    const juce::File settings = home.folder.getChildFile ("Zentrove/Veilcast v2/Veilcast v2.settings");
};

TEST_F (PreferenceManagerTest, ConstructionAndDestructionWithoutUseTouchNoFile)
{
    // Created before the preferences and read after their scope closes, so that it covers the
    // destructor as well as the constructor.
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
    // The first instance is still alive here, so the file can only come from setPreference itself
    // and not from a write on destruction.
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
    writeFile (settings, "EditorScale = 1.6");
    {
        zentrove::PreferenceManager preferences;
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.0);
        preferences.setPreference ("EditorScale", 1.8);
        // The change is dropped in memory too: the fallback 1.0 comes back, not 1.8. The file is
        // compared after the scope, so a write by the destructor would show as well.
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.0);
    }
    EXPECT_EQ (settings.loadFileAsString(), "EditorScale = 1.6");
}

TEST_F (PreferenceManagerTest, AStoredValueThatIsNotANumberReadsAsZero)
{
    writeFile (settings, "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"EditorScale\" val=\"large\"/></PROPERTIES>");
    zentrove::PreferenceManager preferences;
    // The name is present, so the fallback of 1.0 is not used; "large" converts to 0.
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
        // The obstacle has to go while the instance is still alive, because its destructor makes
        // the last attempt to write.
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
    ASSERT_FALSE (settings.hasWriteAccess());

    {
        zentrove::PreferenceManager preferences;
        preferences.setPreference ("EditorScale", 1.8);
        EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), 1.8);

        // Past the moment JUCE's own delayed save would write.
        runMessageLoopFor (3500);
        EXPECT_EQ (settings.loadFileAsString(), original);
    }

    // Checked again after the scope, because destruction also tries to write a pending change.
    EXPECT_EQ (settings.loadFileAsString(), original);
    EXPECT_FALSE (settings.hasWriteAccess());

    // Once the file can be written to again, the change kept in memory is written on destruction.
    {
        zentrove::PreferenceManager preferences;
        preferences.setPreference ("EditorScale", 1.6);
        // The value was set while the file was still read-only, so 1.6 can reach it only through
        // the destructor that runs next.
        ASSERT_EQ (chmod (settings.getFullPathName().toRawUTF8(), 0644), 0);
    }

    zentrove::PreferenceManager later;
    EXPECT_EQ (later.getPreference ("EditorScale", 1.0), 1.6);
}
} // namespace
