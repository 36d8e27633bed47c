/*
 * Runs the built install program as a child process under a temporary HOME, then compares the
 * preset folders on disk with what a plugin instance can save and load there. The fixture supplies
 * the paths, and each test runs the program through one helper that returns its exit code and
 * output. The tests cover a first install, a repeated one, and one that is blocked by a file.
 */
#include "common/constants.h"
#include "presets/factory/factory_presets.h"
#include "tests/presets/preset_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace veilcast::testing;

// The install command's preset step is this program, run with no argument for the current user;
// the tests run the built program itself under their own HOME.
struct InstallRun
{
    // Stays -1 when the program cannot be started or does not finish in time, so neither case
    // passes for success.
    int exitCode = -1;
    juce::String output;
};

InstallRun runPresetInstall()
{
    juce::ChildProcess install;
    InstallRun run;

    if (! install.start (juce::StringArray { VEILCAST_INSTALL_PRESETS_PROGRAM }))
        return run;

    // Read before waiting: a child that fills the output pipe would otherwise block and never
    // exit.
    run.output = install.readAllProcessOutput();
    if (install.waitForProcessToFinish (60000))
        run.exitCode = static_cast<int> (install.getExitCode());

    return run;
}

std::set<juce::String> fileNamesIn (const juce::File& folder)
{
    // Takes direct children only, subfolders included, so a stray folder also breaks an equality
    // check. A missing folder gives an empty set too.
    std::set<juce::String> names;
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.insert (entry.getFileName());
    return names;
}

class PresetInstallTest : public ::testing::Test
{
protected:
    // Must be declared first: members initialise in declaration order, and the factory path is
    // resolved under the HOME that this sets.
    TemporaryHome home;
    const juce::File factory = factoryFolder();
    const juce::File user = factory.getSiblingFile ("User");
};

TEST_F (PresetInstallTest, AnEmptyHomeGetsTheFactorySetAndAnEmptyWritableUserFolderToSaveInto)
{
    ASSERT_TRUE (fileNamesIn (home.folder).empty());

    const auto install = runPresetInstall();
    ASSERT_EQ (install.exitCode, 0) << install.output;

    std::set<juce::String> expected;
    for (const auto& preset : zentrove::getFactoryPresets())
        expected.insert (preset.name + ".zt");
    EXPECT_EQ (fileNamesIn (factory), expected);

    // Checked before the listing, which would look equally empty if the folder did not exist.
    ASSERT_TRUE (user.isDirectory());
    EXPECT_TRUE (fileNamesIn (user).empty());
    EXPECT_TRUE (user.hasWriteAccess());

    // A fresh instance's current preset is the factory default; the save dialog proposes its
    // name in the user folder.
    ZentroveTemplateAudioProcessor processor;
    auto& presets = processor.getPresetManager();
    ASSERT_EQ (juce::File (presets.getPresetPath()), factory.getChildFile ("Default.zt"));
    const auto proposed = user.getChildFile ("Default.zt");

    presets.savePreset (proposed);
    EXPECT_TRUE (proposed.existsAsFile());
    EXPECT_EQ (juce::File (presets.getPresetPath()), proposed);
}

TEST_F (PresetInstallTest, ASecondInstallKeepsTheUsersPresetsAndMendsTheFactorySet)
{
    ASSERT_EQ (runPresetInstall().exitCode, 0);

    ZentroveTemplateAudioProcessor processor;
    setRealValue (processor, zentrove::kParameter_Bounces, 7.0f);
    const auto mine = user.getChildFile ("Mine.zt");
    processor.getPresetManager().savePreset (mine);
    const auto saved = mine.loadFileAsString();
    // An unreadable file loads as an empty string, so without this the later comparison could
    // match empty with empty.
    ASSERT_TRUE (saved.isNotEmpty());

    const auto damagedDefault = factory.getChildFile ("Default.zt");
    writeFile (damagedDefault, "not a preset");

    const auto install = runPresetInstall();
    ASSERT_EQ (install.exitCode, 0) << install.output;

    EXPECT_EQ (fileNamesIn (user), std::set<juce::String> { "Mine.zt" });
    EXPECT_EQ (mine.loadFileAsString(), saved);

    ZentroveTemplateAudioProcessor reloaded;
    // Moves the value away from the expected 12, so a load that changes nothing leaves 30 and
    // fails.
    setRealValue (reloaded, zentrove::kParameter_Bounces, 30.0f);
    reloaded.getPresetManager().loadPreset (damagedDefault);
    EXPECT_FLOAT_EQ (realValue (reloaded, zentrove::kParameter_Bounces), 12.0f);
}

TEST_F (PresetInstallTest, AFileWhereTheUserFolderBelongsFailsTheInstallAndStaysAsItIs)
{
    writeFile (user, "in the way");

    const auto install = runPresetInstall();
    EXPECT_NE (install.exitCode, 0);
    EXPECT_TRUE (user.existsAsFile());
    EXPECT_EQ (user.loadFileAsString(), "in the way");
}
} // namespace
