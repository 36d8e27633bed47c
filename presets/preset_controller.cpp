/*
 * Sets up the controls of the preset bar and turns their clicks into calls on the preset manager.
 * Loading and saving go through an asynchronous file dialog, whose result reaches the manager
 * through one of two stored callbacks. Those actions do not touch the name on the bar: the manager
 * announces a change, and the listener callback then reads the name from it again. The manager is
 * held by reference and must outlive this object.
 */
#include "presets/preset_controller.h"

#include "common/constants.h"
#include "editor/colours.h"

namespace zentrove
{
namespace
{
    constexpr int loadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // No overwrite warning: saving over the current preset is what the proposal invites.
    constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

    // A factory preset is proposed under its own name in the user folder; anything else as itself.
    juce::File proposedSaveFile (const juce::String& presetPath)
    {
        // The separators on both sides make only a whole folder name match: "/x/Factory/Bass"
        // becomes "/x/User/Bass", while "/x/Factory2/Bass" stays as it is.
        const auto separator = juce::File::getSeparatorString();
        const auto path = juce::File (presetPath).getFullPathName();
        return juce::File (path.replace (separator + "Factory" + separator, separator + "User" + separator));
    }
} // namespace

PresetController::PresetController (juce::Component& parentComponent, PresetManager& manager, int width)
    : parent (parentComponent),
      presetManager (manager)
{
    // At a width of 600 the name spans 150 to 450, and the glyph buttons start at 489, 514, 539
    // and 566, the last ending 14 short of the right edge.
    presetNameButton.setBounds (150, 15, width - 300, 20);
    presetNameButton.setText (presetManager.getPresetName());
    parent.addAndMakeVisible (presetNameButton);

    const struct
    {
        Zentrove_ShapeButton& button;
        int x;
        int shape;
    } glyphButtons[] = {
        { previousButton, width - 111, Zentrove_ShapeButton::arrowLeft },
        { nextButton, width - 86, Zentrove_ShapeButton::arrowRight },
        { loadButton, width - 61, Zentrove_ShapeButton::box },
        { saveButton, width - 34, Zentrove_ShapeButton::plus },
    };

    for (const auto& glyphButton : glyphButtons)
    {
        glyphButton.button.setBounds (glyphButton.x, 16, 20, 20);
        glyphButton.button.setShape (glyphButton.shape);
        glyphButton.button.setColour (Zentrove_ShapeButton::idleColourId, Colours::white);
        glyphButton.button.setColour (Zentrove_ShapeButton::pressedColourId, Colours::grey);
        glyphButton.button.addListener (this);
        parent.addAndMakeVisible (glyphButton.button);
    }

    presetManager.addChangeListener (this);
    presetNameButton.addMouseListener (this, false);

    // A cancelled dialog gives an empty file, so an empty path means that nothing was chosen.
    loadCallback = [this] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();

        if (file.getFullPathName().isNotEmpty())
            presetManager.loadPreset (file);
    };

    saveCallback = [this] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();

        if (file.getFullPathName().isNotEmpty())
            presetManager.savePreset (file);
    };
}

PresetController::~PresetController()
{
    // The manager would otherwise keep a pointer to this object after its end.
    presetManager.removeChangeListener (this);
    presetNameButton.removeMouseListener (this);
}

void PresetController::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        openSavePresetDialog();
    else if (button == &previousButton)
        presetManager.loadPreviousPreset();
    else if (button == &nextButton)
        presetManager.loadNextPreset();
    else if (button == &loadButton)
        openLoadPresetDialog (false);
}

void PresetController::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Change messages arrive later and may be merged into one, so the name is read at this point
    // and is the latest.
    presetNameButton.setText (presetManager.getPresetName());
}

void PresetController::mouseDown (const juce::MouseEvent& event)
{
    // Tested before Alt, so holding both reveals the preset. The command key is Cmd on macOS and
    // Ctrl elsewhere.
    if (event.mods.isCommandDown())
    {
        // JUCE would open the folder of a preset that is gone; a missing preset shows nothing.
        const juce::File preset (presetManager.getPresetPath());

        if (preset.exists())
            preset.revealToUser();
    }
    else if (event.mods.isAltDown())
    {
        openLoadPresetDialog (false);
    }
    else
    {
        openLoadPresetDialog (true);
    }
}

void PresetController::openLoadPresetDialog (bool startAtCurrentPreset)
{
    const auto startLocation = startAtCurrentPreset ? juce::File (presetManager.getPresetPath())
                                                    : juce::File (kProductPresetPath);
    launchChooser ("Load Preset", startLocation, loadFlags, loadCallback);
}

void PresetController::openSavePresetDialog()
{
    launchChooser ("Save Preset", proposedSaveFile (presetManager.getPresetPath()), saveFlags, saveCallback);
}

void PresetController::launchChooser (const juce::String& title, const juce::File& startLocation, int flags,
                                      const std::function<void (const juce::FileChooser&)>& handler)
{
    // Done before the new chooser is made, because the assignment alone would destroy the old one
    // only after constructing its successor.
    fileChooser.reset();
    fileChooser = std::make_unique<juce::FileChooser> (title, startLocation, kPresetExtension, true);
    // Returns at once, so the chooser has to stay in the member until the dialog has ended.
    fileChooser->launchAsync (flags, handler);
}
} // namespace zentrove
