#include "presets/preference_manager.h"

#include "common/constants.h"
#include "presets/number_text.h"

namespace zentrove
{
namespace
{
    double storedNumber (const juce::PropertiesFile& file, const juce::String& key)
    {
        return withBoundedExponents (file.getValue (key)).getDoubleValue();
    }
} // namespace

PreferenceManager::PreferenceManager (const juce::File& allUsersFileInstead)
    : manufacturer (kManufacturer),
      productName (kProductName),
      allUsersFile (allUsersFileInstead)
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = ".settings";
    options.folderName = manufacturer + "/" + productName + "/";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    properties.setStorageParameters (options);
}

PreferenceManager::~PreferenceManager()
{
    if (changesUnwritten)
        writeChanges (*properties.getUserSettings());

    // The all-users file is only ever read, so JUCE's save on closing finds nothing to write in it.
    properties.closeFiles();
}

void PreferenceManager::setPreference (const juce::String& key, double value)
{
    auto* file = properties.getUserSettings();

    // A file that exists but could not be read is never overwritten.
    if (file == nullptr || ! file->isValidFile())
        return;

    file->setValue (key, value);
    writeChanges (*file);
}

void PreferenceManager::writeChanges (juce::PropertiesFile& file)
{
    changesUnwritten = changesUnwritten || file.needsToBeSaved();

    // JUCE writes a new file and renames it over the old one, which a read-only file in a
    // writable folder does not prevent.
    const auto target = file.getFile();

    if (changesUnwritten && ! (target.exists() && ! target.hasWriteAccess()))
        changesUnwritten = ! file.save();

    // Only this manager tries again: JUCE's delayed save and its save on closing would not look
    // at the file first.
    file.setNeedsToBeSaved (false);
}

double PreferenceManager::getPreference (const juce::String& key, double defaultValue)
{
    auto* file = properties.getUserSettings();

    // An unreadable file of the user's may hold a value that overrides the all-users one.
    if (file == nullptr || ! file->isValidFile())
        return defaultValue;

    if (file->containsKey (key))
        return storedNumber (*file, key);

    // An all-users file that cannot be read holds no keys.
    const auto* allUsers = allUsersSettings();

    if (allUsers == nullptr || ! allUsers->containsKey (key))
        return defaultValue;

    return storedNumber (*allUsers, key);
}

juce::PropertiesFile* PreferenceManager::allUsersSettings()
{
    // Asked for with the user's file as a stand-in for a read-only one, JUCE would first write
    // the all-users file to find out whether it can.
    if (allUsersFile == juce::File())
        return properties.getCommonSettings (false);

    if (namedAllUsersSettings == nullptr)
    {
        auto options = properties.getStorageParameters();
        options.commonToAllUsers = true;
        namedAllUsersSettings = std::make_unique<juce::PropertiesFile> (allUsersFile, options);
    }

    return namedAllUsersSettings.get();
}
} // namespace zentrove
