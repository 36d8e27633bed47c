#pragma once

#include <juce_core/juce_core.h>

namespace zentrove
{
// Parameter identifiers, in the order the host sees the parameters.
extern const juce::String kParameter_Bounces;
extern const juce::String kParameter_TimeN;
extern const juce::String kParameter_TimeD;
extern const juce::String kParameter_Mode;
extern const juce::String kParameter_Fade;
extern const juce::String kParameter_Feedback;
extern const juce::String kParameter_Damping;
extern const juce::String kParameter_Spread;
extern const juce::String kParameter_Frequency;
extern const juce::String kParameter_Depth;
extern const juce::String kParameter_Stereo;
extern const juce::String kParameter_Input;
extern const juce::String kParameter_Send;
extern const juce::String kParameter_Return;

extern const juce::String kManufacturer;
extern const juce::String kProductName;
extern const juce::String kProductVersion;
// A wildcard pattern for preset files, not a bare extension.
extern const juce::String kPresetExtension;
// Portable form: forward slashes and, on Linux, a leading "~/"; juce::File turns them native.
extern const juce::String kProductPresetPath;
extern const juce::String kDefaultPresetPath;
} // namespace zentrove
