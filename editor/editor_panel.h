#pragma once

#include "editor/canvas.h"
#include "editor/dot_switch.h"
#include "editor/editor_info.h"
#include "editor/knob.h"
#include "editor/label.h"
#include "editor/ratio_knob.h"
#include "editor/shape_button.h"
#include "presets/preset_controller.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class ZentroveTemplateAudioProcessor;

namespace zentrove
{
class PreferenceManager;

// The panel that fills the window: every control, its labels, the canvas, the title, the
// preset bar, the scale buttons and the tempo display, laid out once in base units; the window scales it as a
// whole. The controls bind themselves to their parameters; the panel only places them.
class Zentrove_Editor : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Timer
{
public:
    Zentrove_Editor (ZentroveTemplateAudioProcessor& processor, Zentrove_EditorInfo& info);
    ~Zentrove_Editor() override;

    // The scale buttons: one step down or up, written to the preference after every press.
    void buttonClicked (juce::Button* button) override;
    // Shows the host tempo whenever it changes.
    void timerCallback() override;

private:
    void placeScaleButton (Zentrove_ShapeButton& button, juce::Point<int> topLeft, Zentrove_ShapeButton::Shape shape);
    template <typename KnobType>
    void placeKnob (KnobType& knob, int x, int y, juce::Colour rowColour, juce::Label& nameLabel, const juce::String& name, juce::Label& valueLabel);
    void placeSwitch (Zentrove_DotSwitch& dotSwitch, int x, int y, juce::Colour rowColour, juce::Label& nameLabel, const juce::String& name, juce::Label& valueLabel);
    void placeNameLabel (juce::Label& nameLabel, const juce::String& name, juce::Rectangle<int> bounds, juce::Colour rowColour);
    void placeValueLabel (juce::Label& valueLabel, juce::Rectangle<int> bounds, juce::Colour rowColour);

    juce::AudioProcessorValueTreeState& valueTreeState;
    PreferenceManager* preferenceManager;
    ZentroveTemplateAudioProcessor& audioProcessor;
    float lastTempo = 0.0f;
    Zentrove_EditorInfo& editorInfo;

    Zentrove_Canvas canvas;
    Zentrove_ShapeButton scaleDownButton;
    Zentrove_ShapeButton scaleUpButton;
    juce::Label titleLabel;
    PresetController presetController;
    Zentrove_DotSwitch modeSwitch;
    Zentrove_DotSwitch fadeSwitch;
    Zentrove_RatioKnob timeKnob;
    // Bounces, Feedback, Damping, Spread, Frequency, Depth, Stereo, Input, Send, Return.
    std::array<Zentrove_Knob, 10> knobs;
    // In the processor's parameter order; the Time control's name sits at 1 and the tempo at 2.
    std::array<juce::Label, 14> nameLabels;
    juce::Label& tempoLabel { nameLabels[2] };
    // The parameter order without the two time parameters, whose place the tempo takes.
    std::array<Zentrove_Label, 12> valueLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_Editor)
};
} // namespace zentrove
