#pragma once

#include "editor/shape_button.h"
#include "editor/text_button.h"
#include "presets/preset_manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zentrove
{
// The preset bar along the top of the editor panel: the current preset's name and four glyph
// buttons (previous, next, load, save). It is no component itself; it places its buttons in the
// parent it is given and drives the preset manager from them. Message thread only.
class PresetController : public juce::Button::Listener,
                         public juce::ChangeListener,
                         public juce::MouseListener
{
public:
    // The width is the parent's base width; the buttons are laid out against it.
    PresetController (juce::Component& parent, PresetManager& presetManager, int width);
    ~PresetController() override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // Presses on the name: Ctrl shows the preset in the file manager, Alt opens the load dialog
    // at the preset root, any other press opens it at the current preset.
    void mouseDown (const juce::MouseEvent& event) override;

    void openLoadPresetDialog (bool startAtCurrentPreset);
    void openSavePresetDialog();

private:
    // Replaces the chooser of any dialog still open, which ends that dialog without its handler.
    void launchChooser (const juce::String& title, const juce::File& startLocation, int flags,
                        const std::function<void (const juce::FileChooser&)>& handler);

    juce::Component& parent;
    PresetManager& presetManager;

    Zentrove_TextButton presetNameButton;
    Zentrove_ShapeButton previousButton;
    Zentrove_ShapeButton nextButton;
    Zentrove_ShapeButton saveButton;
    Zentrove_ShapeButton loadButton;

    std::function<void (const juce::FileChooser&)> loadCallback;
    std::function<void (const juce::FileChooser&)> saveCallback;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetController)
};
} // namespace zentrove
