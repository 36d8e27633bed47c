#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace veilcast::host
{
// The plug-in's palette, as a user sees it.
extern const juce::Colour background;
extern const juce::Colour white;
extern const juce::Colour grey;
extern const juce::Colour blue;
extern const juce::Colour yellow;
extern const juce::Colour red;

// HOME in a fresh folder for this test's process, holding the window's preference when given.
class PreferenceHome
{
public:
    explicit PreferenceHome (const char* storedScale);
    ~PreferenceHome();

    PreferenceHome (const PreferenceHome&) = delete;
    PreferenceHome& operator= (const PreferenceHome&) = delete;

private:
    const juce::File folder;
};

// The host's window for the plug-in's view, a top-level window of the screen, shown (and the
// view attached) by show().
class HostWindow
{
public:
    explicit HostWindow (juce::AudioPluginInstance& instance);
    ~HostWindow();

    void show();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The window's texts drawn the plain way, with the typeface the plug-in compiles in: the
// window at a scale with only the title, the preset name and the tempo (and the Time control's
// name, which reaches into the tempo) on the background.
class ReferenceTexts
{
public:
    ReferenceTexts();

    juce::Image window (float scale, const juce::String& title, const juce::String& presetName, const juce::String& tempo) const;

private:
    juce::Font font (float points) const;

    juce::Typeface::Ptr typeface;
};

// The pixel at a point of the panel's layout, at the window's scale, has the colour.
bool hasColour (const juce::Image& image, float x, float y, float scale, juce::Colour expected);

// An area of the panel's layout in the window's pixels.
juce::Rectangle<int> scaled (juce::Rectangle<int> area, float scale);
} // namespace veilcast::host
