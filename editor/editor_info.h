#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// The window's size and scale, filled by the top-level editor and handed to its panel. The
// panel keeps its layout in base units; only the window's size and the panel's transform
// follow the scale.
struct Zentrove_EditorInfo
{
    // Clamps the scale to its limits (not a number gives the lower one) and sizes the editor
    // to the base size times the scale.
    void setScale (float newScale);

    juce::Component* editor = nullptr;
    int baseWidth = 516;
    int baseHeight = 426;
    float scale = 1.0f;
    float scaleStep = 0.2f;
    float minScale = 0.8f;
    float maxScale = 2.0f;
};
} // namespace zentrove
