#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zentrove
{
// The user's preferences, kept in one small file per user that every instance shares.
// Opens no file until first used. Message thread only.
class PreferenceManager
{
public:
    PreferenceManager();
    // Saves changes not yet written, then closes the files.
    ~PreferenceManager();

    // Stores the value and writes the file at once; dropped when the file exists but cannot be read,
    // kept in memory when the file or its folder cannot be written to.
    void setPreference (const juce::String& key, double value);
    // The stored value, or the default when there is none or the file cannot be read.
    double getPreference (const juce::String& key, double defaultValue);

private:
    // Writes the changes not yet written, unless the file exists and cannot be written to.
    void writeChanges (juce::PropertiesFile& file);

    juce::String manufacturer;
    juce::String productName;
    juce::ApplicationProperties properties;
    // Changes kept in memory after a write failed or was held back; tried again on the next change
    // and on destruction.
    bool changesUnwritten = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferenceManager)
};
} // namespace zentrove
