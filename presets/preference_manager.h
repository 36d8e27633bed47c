#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace zentrove
{
// The user's preferences, kept in one small file per user that every instance shares. A key the
// user's file lacks is read from the all-users file beside it, which only an administrator puts
// there; this class never writes that file. Opens no file until first used. Message thread only.
class PreferenceManager
{
public:
    // Without an argument the all-users file is the one JUCE opens along with the user's (under
    // /var on Linux); tests name one in their own folder instead.
    explicit PreferenceManager (const juce::File& allUsersFileInstead = {});
    // Saves changes not yet written, then closes the files.
    ~PreferenceManager();

    // Stores the value in the user's file and writes it at once; dropped when the file exists but
    // cannot be read, kept in memory when the file or its folder cannot be written to.
    void setPreference (const juce::String& key, double value);
    // The user's stored value, else the all-users one, else the default. Only the default when
    // the user's file exists but cannot be read; an all-users file that cannot be read is ignored.
    double getPreference (const juce::String& key, double defaultValue);

private:
    // Writes the changes not yet written, unless the file exists and cannot be written to.
    void writeChanges (juce::PropertiesFile& file);
    juce::PropertiesFile* allUsersSettings();

    juce::String manufacturer;
    juce::String productName;
    juce::ApplicationProperties properties;
    const juce::File allUsersFile;
    std::unique_ptr<juce::PropertiesFile> namedAllUsersSettings;
    // Changes kept in memory after a write failed or was held back; tried again on the next change
    // and on destruction.
    bool changesUnwritten = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferenceManager)
};
} // namespace zentrove
