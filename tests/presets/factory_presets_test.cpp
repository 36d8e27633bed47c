/*
 * Writes the factory presets to a temporary folder, loads each file through the preset manager and
 * compares the result with a processor set directly from the preset's list. The values of each
 * loaded processor are also joined into one string, and a set of these strings shows whether two
 * presets are alike.
 */
#include "presets/factory/factory_presets.h"
#include "tests/presets/preset_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace veilcast::testing;

TEST (FactoryPresets, EachFileLoadsAsItsOwnDistinctSetOfValues)
{
    TemporaryHome home;
    const auto folder = home.folder.getChildFile ("Factory");
    const auto written = zentrove::writeFactoryPresets (folder);
    ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();

    const auto& presets = zentrove::getFactoryPresets();
    // Equal counts mean that no file is missing or extra and that no two presets share a file
    // name.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), static_cast<int> (presets.size()));
    EXPECT_GE (presets.size(), 6u);

    std::set<juce::String> distinctValueSets;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        // A new processor stands at its defaults, so parameters the preset does not list are
        // expected at their default.
        ZentroveTemplateAudioProcessor reference;
        for (const auto& [parameterID, value] : preset.values)
            setRealValue (reference, parameterID, value);

        // Loading into an instance whose parameters all differ from the defaults shows that
        // the file sets every parameter, not only those the preset lists.
        ZentroveTemplateAudioProcessor loaded;
        setNonDefaultValues (loaded);
        loaded.getPresetManager().loadPreset (folder.getChildFile (preset.name + ".zt"));
        EXPECT_EQ (loaded.getPresetManager().getPresetName(), preset.name);

        juce::String values;
        for (auto* parameter : loaded.getParameters())
        {
            const auto& parameterID = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
            EXPECT_FLOAT_EQ (realValue (loaded, parameterID), realValue (reference, parameterID)) << parameterID;
            values << parameterID << "=" << realValue (loaded, parameterID) << " ";
        }
        distinctValueSets.insert (values);
    }

    // The set drops repeats, so a smaller count means two presets hold the same values.
    EXPECT_EQ (distinctValueSets.size(), presets.size());
    EXPECT_TRUE (presets.front().values.empty()) << "the first preset is the defaults";
    EXPECT_EQ (presets.front().name, "Default");
}
} // namespace
