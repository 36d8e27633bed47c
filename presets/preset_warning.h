#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zentrove
{
// Shows a warning about a preset file: warning icon, the product's title, one "OK" button and no
// owner component, asynchronously and without a callback. Message thread only.
void showPresetWarning (const juce::String& message);

// Sends later preset warnings to the handler instead of opening a box, so that tests and tools
// that run without a user can see them; an empty handler brings the box back.
using PresetWarningHandler = std::function<void (const juce::MessageBoxOptions&)>;
void setPresetWarningHandler (PresetWarningHandler handler);
} // namespace zentrove
