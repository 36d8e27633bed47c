#include "presets/factory/factory_presets.h"

#include <juce_events/juce_events.h>

#include <iostream>

// Writes the factory presets into the folder given as the only argument.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    const auto written = zentrove::writeFactoryPresets (folder);

    if (written.failed())
    {
        std::cerr << written.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}
