#include "presets/preset_warning.h"

#include "common/constants.h"

namespace zentrove
{
namespace
{
    PresetWarningHandler& warningHandler()
    {
        static PresetWarningHandler handler;
        return handler;
    }
} // namespace

void showPresetWarning (const juce::String& message)
{
    // The options of an "OK" message box, built by hand: this JUCE has no factory for them.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (kManufacturer + " " + kProductName)
                             .withMessage (message)
                             .withButton (TRANS ("OK"))
                             .withAssociatedComponent (nullptr);

    if (const auto& handler = warningHandler())
    {
        handler (options);
        return;
    }

    juce::NativeMessageBox::showAsync (options, static_cast<juce::ModalComponentManager::Callback*> (nullptr));
}

void setPresetWarningHandler (PresetWarningHandler handler)
{
    warningHandler() = std::move (handler);
}
} // namespace zentrove
