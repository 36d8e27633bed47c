/*
 * Defines the parameter identifiers, product names and preset paths as strings built during static
 * initialisation. C++ leaves the order between source files open, so another file's static
 * initialiser cannot count on finding them built.
 */
#include "common/constants.h"

namespace zentrove
{
const juce::String kParameter_Bounces { "Bounces" };
const juce::String kParameter_TimeN { "TimeNumerator" };
const juce::String kParameter_TimeD { "TimeDenominator" };
const juce::String kParameter_Mode { "Mode" };
const juce::String kParameter_Fade { "Fade" };
const juce::String kParameter_Feedback { "Feedback" };
const juce::String kParameter_Damping { "Damping" };
const juce::String kParameter_Spread { "Spread" };
const juce::String kParameter_Frequency { "Frequency" };
const juce::String kParameter_Depth { "Depth" };
const juce::String kParameter_Stereo { "Stereo" };
const juce::String kParameter_Input { "Input" };
const juce::String kParameter_Send { "Send" };
const juce::String kParameter_Return { "Return" };

// Defined in this order in one file, so each composed path is built after its parts.
const juce::String kManufacturer { "Zentrove" };
// Also a folder name in kProductPresetPath, so a new name moves the presets' location.
const juce::String kProductName { "Veilcast v2" };
const juce::String kProductVersion { "2.0.3" };
const juce::String kPresetExtension { "*.zt" };

#if JUCE_WINDOWS
static const juce::String presetRoot { "C:/Program Files/Common Files/" };
#else
static const juce::String presetRoot { "~/.local/share/" };
#endif

// presetRoot already ends in a slash; off Windows the result is ~/.local/share/Zentrove/Veilcast
// v2/Presets.
const juce::String kProductPresetPath { presetRoot + kManufacturer + "/" + kProductName + "/Presets" };
const juce::String kDefaultPresetPath { kProductPresetPath + "/Factory/Default.zt" };
} // namespace zentrove
