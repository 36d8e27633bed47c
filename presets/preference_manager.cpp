#include "presets/preference_manager.h"

#include "common/constants.h"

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
    properties.saveIfNeeded();
    properties.closeFiles();
}

void PreferenceManager::setPreference (const juce::String& key, double value)
{
    auto* file = properties.getUserSettings();

    // A file that exists but could not be read is never overwritten.
    if (file == nullptr || ! file->isValidFile())
        return;

    file->setValue (key, value);
    file->saveIfNeeded();
}

double PreferenceManager::getPreference (const juce::String& key, double defaultValue)
{
    auto* file = properties.getUserSettings();

    if (file == nullptr || ! file->isValidFile())
        return defaultValue;

    return file->getDoubleValue (key, defaultValue);
}
} // namespace zentrove
