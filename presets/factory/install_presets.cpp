#include "common/constants.h"
#include "presets/factory/factory_presets.h"

#include <juce_events/juce_events.h>

#include <iostream>

// Installs the presets for the current user: the factory set into "Factory" under the plug-in's
// preset folder, written over any earlier one, and an empty "User" folder beside it, where the
// save dialog proposes to keep the user's own. The plug-in creates neither folder itself, so
// without this a new user's first save would fail. A "User" folder that exists is left as it is.
int main (int argc, char** argv)
{
    if (argc != 1)
    {
        std::cerr << "usage: " << argv[0] << "\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File presetRoot (zentrove::kProductPresetPath);
    const auto factory = presetRoot.getChildFile ("Factory");
    const auto user = presetRoot.getChildFile ("User");

    auto result = zentrove::writeFactoryPresets (factory);

    if (result.wasOk())
        result = user.createDirectory();

    if (result.failed())
    {
        std::cerr << result.getErrorMessage() << "\n";
        return 1;
    }

    std::cout << "Installed the factory presets into " << factory.getFullPathName() << "\n"
              << "User presets go into " << user.getFullPathName() << "\n";
    return 0;
}
