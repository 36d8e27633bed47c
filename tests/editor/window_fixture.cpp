/*
 * Opens the plugin's editor for tests and reads or writes the stored editor scale. The settings
 * file is handled directly as XML, in the PROPERTIES and VALUE layout of a JUCE properties file.
 */
#include "tests/editor/window_fixture.h"

namespace veilcast::testing
{
WindowTest::Editor WindowTest::openEditor()
{
    return Editor (processor.createEditorIfNeeded(), [this] (juce::AudioProcessorEditor* editor)
    {
        // The processor must forget its active editor before the deletion. The deleter uses the
        // fixture's processor, so the editor must not outlive the fixture.
        processor.editorBeingDeleted (editor);
        delete editor;
    });
}

juce::File WindowTest::settingsFile() const
{
    return home.folder.getChildFile ("Zentrove/Veilcast v2/Veilcast v2.settings");
}

void WindowTest::storeScaleText (const juce::String& text) const
{
    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "EditorScale");
    value->setAttribute ("val", text);
    writeFile (settingsFile(), properties.toString());
}

double WindowTest::storedScale() const
{
    return storedScaleText().getDoubleValue();
}

juce::String WindowTest::storedScaleText() const
{
    const auto xml = juce::parseXML (settingsFile());

    if (xml == nullptr)
    {
        // ADD_FAILURE lets the function go on to return a value, which a fatal assertion does not
        // allow here.
        ADD_FAILURE() << "no preferences file at " << settingsFile().getFullPathName();
        return {};
    }

    const auto* value = xml->getChildByAttribute ("name", "EditorScale");

    if (value == nullptr)
    {
        ADD_FAILURE() << "the preferences hold no EditorScale";
        return {};
    }

    return value->getStringAttribute ("val");
}

zentrove::Zentrove_Editor& panelOf (juce::AudioProcessorEditor& editor)
{
    auto* panel = dynamic_cast<zentrove::Zentrove_Editor*> (editor.getChildComponent (0));

    // Null covers both a missing first child and one of another type.
    if (panel == nullptr)
        throw std::logic_error ("the window's first child is not its panel");

    return *panel;
}
} // namespace veilcast::testing
