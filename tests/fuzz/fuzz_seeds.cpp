/*
 * Fills one corpus folder per fuzz target with the files that fuzzing starts from. main empties
 * the folder named on the command line, then writeHostStates and writePresetFiles each make a
 * processor of their own, save it as new and again with changed values, and add variants built by
 * hand. JUCE has to be running before either processor is made and until both are gone, so its
 * initialiser is the first object in main.
 */
#include "engine/processor.h"

#include <iostream>

// Writes the seed corpora of the fuzz targets: states and preset files that the system itself
// writes, and a few near misses, so that fuzzing starts from inputs that reach deep.
namespace
{
void setSomeValues (ZentroveTemplateAudioProcessor& processor)
{
    // The value is normalised, so it lies within the range of each parameter whatever its unit.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.3f);
}

void writeHostStates (const juce::File& folder)
{
    ZentroveTemplateAudioProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    folder.getChildFile ("fresh").replaceWithData (state.getData(), state.getSize());

    setSomeValues (processor);
    processor.getPresetManager().setPresetPath ("/presets/User/Night.zt");
    processor.getStateInformation (state);
    folder.getChildFile ("changed").replaceWithData (state.getData(), state.getSize());

    auto xml = processor.getPresetManager().getStateXml();
    juce::MemoryBlock multiLine;
    {
        // The stream trims the block to the bytes written only when it is destroyed, so this scope
        // has to end before the block is saved.
        juce::MemoryOutputStream out (multiLine, false);
        const auto text = xml.toString();
        // The same layout as copyXmlToBinary: a marker, the text's length in bytes, the text and a
        // zero byte. It is built by hand because copyXmlToBinary puts the XML on a single line,
        // whereas toString breaks it into several.
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
        out << text;
        out.writeByte (0);
    }
    folder.getChildFile ("multi-line").replaceWithData (multiLine.getData(), multiLine.getSize());

    // The root element keeps its attributes, so this state still names a preset but carries no
    // values.
    xml.deleteAllChildElements();
    juce::AudioProcessor::copyXmlToBinary (xml, state);
    folder.getChildFile ("no-parameters").replaceWithData (state.getData(), state.getSize());
}

void writePresetFiles (const juce::File& folder)
{
    ZentroveTemplateAudioProcessor processor;
    processor.getPresetManager().savePreset (folder.getChildFile ("default"));
    setSomeValues (processor);
    processor.getPresetManager().savePreset (folder.getChildFile ("changed"));

    // Two near misses: a Parameters element under a root of another name, and the Zentrove root
    // with nothing in it.
    folder.getChildFile ("foreign").replaceWithText ("<?xml version=\"1.0\"?><Other product=\"Veilcast v2\"><Parameters/></Other>");
    folder.getChildFile ("no-parameters").replaceWithText ("<?xml version=\"1.0\"?><Zentrove product=\"Veilcast v2\" version=\"2.0.3\"/>");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument is taken from the working directory, an absolute one as it stands.
    // Whatever folder it names loses all its contents below.
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    // Every run starts from the seeds alone, so that runs stay comparable.
    root.deleteRecursively();
    const auto hostStates = root.getChildFile ("fuzz_host_state");
    const auto presetFiles = root.getChildFile ("fuzz_preset_file");

    if (hostStates.createDirectory().failed() || presetFiles.createDirectory().failed())
    {
        std::cerr << "cannot create " << root.getFullPathName() << "\n";
        return 1;
    }

    writeHostStates (hostStates);
    writePresetFiles (presetFiles);
    return 0;
}
