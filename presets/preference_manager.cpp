#include "presets/preference_manager.h"

#include "common/constants.h"
#include "presets/number_text.h"

namespace zentrove
{
PreferenceManager::PreferenceManager()
    : manufacturer (kManufacturer),
      productName (kProductName)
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

    if (file == nullptr || ! file->isValidFile())
        return defaultValue;

    if (! file->containsKey (key))
        return defaultValue;

    return withBoundedExponents (file->getValue (key)).getDoubleValue();
}
} // namespace zentrove
