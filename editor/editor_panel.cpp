/*
 * Lays out the whole panel in the constructor and afterwards reacts to two things, the scale
 * buttons and a timer. Parameter changes bypass this code, since the controls and value labels are
 * built on the value tree themselves. A scale press goes through the shared editor info, which
 * clamps the scale and resizes the window, and the result is then saved. The timer polls the
 * processor's tempo and writes it to a label.
 */
#include "editor/editor_panel.h"

#include "common/constants.h"
#include "editor/colours.h"
#include "editor/fonts.h"
#include "engine/processor.h"

namespace zentrove
{
namespace
{
    // Knobs stand 78 apart, which leaves 12 between them; the last ends at 420 + 66 = 486, so a
    // 516 wide panel keeps 30 free on both sides.
    constexpr int controlSize = 66;
    // Half a knob, so both switches fit in the one knob slot left free between 174 and 264.
    constexpr int switchWidth = 33;
    constexpr int labelHeight = 20;
    // Labels below a control, from its top.
    constexpr int nameLabelOffset = 61;
    // The value box runs from 75 to 95 and the rows are 98 apart, so a larger offset or
    // labelHeight soon reaches the row below.
    constexpr int valueLabelOffset = 75;
    // A switch's labels reach this far beyond it on either side.
    constexpr int switchLabelOverhang = 6;
    constexpr int scaleButtonSize = 20;
} // namespace

// Members are built in the order the class declares them, not the order written here: editorInfo
// and valueTreeState must stay declared ahead of the parts that use them. The processor and info
// are held by reference and must outlive the panel. The canvas gets the mode parameter twice, so
// its anchor and its undrawn spare value follow the same choice.
Zentrove_Editor::Zentrove_Editor (ZentroveTemplateAudioProcessor& processor, Zentrove_EditorInfo& info)
    : valueTreeState (processor.getValueTreeState()),
      preferenceManager (&processor.getPreferenceManager()),
      audioProcessor (processor),
      editorInfo (info),
      canvas (valueTreeState, kParameter_Bounces, kParameter_Mode, kParameter_Mode),
      // Adds its five buttons to the panel, as the panel's first children.
      presetController (*this, processor.getPresetManager(), editorInfo.baseWidth),
      modeSwitch (valueTreeState, kParameter_Mode),
      fadeSwitch (valueTreeState, kParameter_Fade),
      timeKnob (valueTreeState, kParameter_TimeN, kParameter_TimeD),
      knobs { { { valueTreeState, kParameter_Bounces },
                { valueTreeState, kParameter_Feedback },
                { valueTreeState, kParameter_Damping },
                { valueTreeState, kParameter_Spread },
                { valueTreeState, kParameter_Frequency },
                { valueTreeState, kParameter_Depth },
                { valueTreeState, kParameter_Stereo },
                { valueTreeState, kParameter_Input },
                { valueTreeState, kParameter_Send },
                { valueTreeState, kParameter_Return } } },
      valueLabels { { { valueTreeState, kParameter_Bounces },
                      { valueTreeState, kParameter_Mode },
                      { valueTreeState, kParameter_Fade },
                      { valueTreeState, kParameter_Feedback },
                      { valueTreeState, kParameter_Damping },
                      { valueTreeState, kParameter_Spread },
                      { valueTreeState, kParameter_Frequency },
                      { valueTreeState, kParameter_Depth },
                      { valueTreeState, kParameter_Stereo },
                      { valueTreeState, kParameter_Input },
                      { valueTreeState, kParameter_Send },
                      { valueTreeState, kParameter_Return } } }
{
    const auto width = editorInfo.baseWidth;
    const auto height = editorInfo.baseHeight;

    placeScaleButton (scaleDownButton, { 0, 0 }, Zentrove_ShapeButton::cornerTopLeft);
    placeScaleButton (scaleUpButton, { width - scaleButtonSize, height - scaleButtonSize }, Zentrove_ShapeButton::cornerBottomRight);

    // The window's own words, not the product constants.
    titleLabel.setText (juce::String ("Veilcast ") + "2.0.3", juce::dontSendNotification);
    titleLabel.setFont (Fonts::title);
    titleLabel.setBounds (15, 15, 150, 20);
    titleLabel.setJustificationType (juce::Justification::left);
    titleLabel.setColour (juce::Label::textColourId, Colours::grey);
    addAndMakeVisible (titleLabel);

    canvas.setBounds (34, 58, width - 68, 124);
    canvas.setColour (Zentrove_Canvas::lineColourId, Colours::blue);
    canvas.setColour (Zentrove_Canvas::fillColourId, Colours::dark);
    addAndMakeVisible (canvas);

    const auto upperRow = height - 216;
    const auto lowerRow = height - 118;

    // The tempo stands where the Time control's value would.
    tempoLabel.setFont (Fonts::label);
    placeKnob (timeKnob, 30, upperRow, Colours::blue, nameLabels[1], "Time", tempoLabel);

    // Only the drawing snaps: with 32 steps, 0.5 is 15.5 of 31 intervals and is shown at 16/31.
    knobs[0].enableSnapToSteps();
    placeKnob (knobs[0], 108, upperRow, Colours::blue, nameLabels[0], "Bounces", valueLabels[0]);
    placeSwitch (modeSwitch, 184, upperRow, Colours::blue, nameLabels[3], "Mode", valueLabels[1]);
    placeSwitch (fadeSwitch, 221, upperRow, Colours::blue, nameLabels[4], "Fade", valueLabels[2]);
    // From here on knob k goes with value label k + 2 and name label k + 4; Return has 9, 11 and
    // 13. The value labels are bound to their parameters, so a wrong index shows another
    // parameter's value.
    placeKnob (knobs[1], 264, upperRow, Colours::blue, nameLabels[5], "Feedback", valueLabels[3]);
    // The mark sits at the top, where the pointer stands at half travel: 0.5 * 4.7 = 2.35 radians,
    // about 135 degrees clockwise from its start at the lower left.
    knobs[2].enableCentreMark();
    placeKnob (knobs[2], 342, upperRow, Colours::blue, nameLabels[6], "Damping", valueLabels[4]);
    knobs[3].enableCentreMark();
    placeKnob (knobs[3], 420, upperRow, Colours::blue, nameLabels[7], "Spread", valueLabels[5]);

    placeKnob (knobs[4], 30, lowerRow, Colours::yellow, nameLabels[8], "Frequency", valueLabels[6]);
    placeKnob (knobs[5], 108, lowerRow, Colours::yellow, nameLabels[9], "Depth", valueLabels[7]);
    placeKnob (knobs[6], 186, lowerRow, Colours::yellow, nameLabels[10], "Stereo", valueLabels[8]);
    placeKnob (knobs[7], 264, lowerRow, Colours::red, nameLabels[11], "Input", valueLabels[9]);
    placeKnob (knobs[8], 342, lowerRow, Colours::red, nameLabels[12], "Send", valueLabels[10]);
    placeKnob (knobs[9], 420, lowerRow, Colours::red, nameLabels[13], "Return", valueLabels[11]);

    // About thirty polls a second, started once tempoLabel is in place.
    startTimer (33);
}

Zentrove_Editor::~Zentrove_Editor()
{
    // Stopped here because the Timer base is destroyed only after the members, and the callback
    // writes to tempoLabel.
    stopTimer();
    scaleUpButton.removeListener (this);
    scaleDownButton.removeListener (this);
}

void Zentrove_Editor::placeScaleButton (Zentrove_ShapeButton& button, juce::Point<int> topLeft, Zentrove_ShapeButton::Shape shape)
{
    button.setBounds (topLeft.x, topLeft.y, scaleButtonSize, scaleButtonSize);
    button.setShape (shape);
    // The scale buttons swap the preset buttons' colours: grey when idle, white while pressed.
    button.setColour (Zentrove_ShapeButton::idleColourId, Colours::grey);
    button.setColour (Zentrove_ShapeButton::pressedColourId, Colours::white);
    button.addListener (this);
    addAndMakeVisible (button);
}

// Serves both knob types, which must each declare knobColourId and pointerColourId. The value
// label comes in as a plain juce::Label so that tempoLabel fits too.
template <typename KnobType>
void Zentrove_Editor::placeKnob (KnobType& knob, int x, int y, juce::Colour rowColour, juce::Label& nameLabel, const juce::String& name, juce::Label& valueLabel)
{
    knob.setBounds (x, y, controlSize, controlSize);
    knob.setColour (KnobType::knobColourId, rowColour);
    knob.setColour (KnobType::pointerColourId, Colours::background);
    addAndMakeVisible (knob);

    // Added after the knob, so the labels lie in front where the name box overlaps its lowest 5
    // units.
    placeNameLabel (nameLabel, name, { x, y + nameLabelOffset, controlSize, labelHeight }, rowColour);
    placeValueLabel (valueLabel, { x, y + valueLabelOffset, controlSize, labelHeight }, rowColour);
}

void Zentrove_Editor::placeSwitch (Zentrove_DotSwitch& dotSwitch, int x, int y, juce::Colour rowColour, juce::Label& nameLabel, const juce::String& name, juce::Label& valueLabel)
{
    dotSwitch.setBounds (x, y, switchWidth, controlSize);
    dotSwitch.setColour (Zentrove_DotSwitch::dotColourId, Colours::blue);
    dotSwitch.setColour (Zentrove_DotSwitch::spareColourId, Colours::white);
    addAndMakeVisible (dotSwitch);

    // Wider than the switch, so that "Bounce" and "Round" fit.
    const auto labelX = x - switchLabelOverhang;
    const auto labelWidth = switchWidth + 2 * switchLabelOverhang;
    placeNameLabel (nameLabel, name, { labelX, y + nameLabelOffset, labelWidth, labelHeight }, rowColour);
    placeValueLabel (valueLabel, { labelX, y + valueLabelOffset, labelWidth, labelHeight }, rowColour);
}

void Zentrove_Editor::placeNameLabel (juce::Label& nameLabel, const juce::String& name, juce::Rectangle<int> bounds, juce::Colour rowColour)
{
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setFont (Fonts::bigger);
    nameLabel.setBounds (bounds);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, rowColour);
    addAndMakeVisible (nameLabel);
}

// Sets neither text nor font, so tempoLabel gets its font in the constructor and its text from
// timerCallback.
void Zentrove_Editor::placeValueLabel (juce::Label& valueLabel, juce::Rectangle<int> bounds, juce::Colour rowColour)
{
    valueLabel.setBounds (bounds);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::textColourId, rowColour);
    addAndMakeVisible (valueLabel);
}

// editorInfo.editor must point to the window before a press, because setScale resizes through it.
void Zentrove_Editor::buttonClicked (juce::Button* button)
{
    // Written after every press, also at a limit, so the preference always holds the window's scale.
    if (button == &scaleDownButton)
        editorInfo.setScale (editorInfo.scale - editorInfo.scaleStep);
    else if (button == &scaleUpButton)
        editorInfo.setScale (editorInfo.scale + editorInfo.scaleStep);
    else
        return;

    // Read back after setScale, so the clamped value is stored: with the default limits, a step up
    // from 2.0 asks for 2.2 and writes 2.0.
    preferenceManager->setPreference ("EditorScale", static_cast<double> (editorInfo.scale));
}

void Zentrove_Editor::timerCallback()
{
    const auto tempo = audioProcessor.currentBpm.load();

    // Ordered comparisons: a tempo that is not a number never counts as a change.
    if (tempo < lastTempo || tempo > lastTempo)
    {
        // lastTempo starts at 0, so the label stays empty until a tempo other than 0 arrives; 120
        // then reads 120.00 BPM.
        lastTempo = tempo;
        tempoLabel.setText (juce::String (tempo, 2) + " BPM", juce::dontSendNotification);
    }
}
} // namespace zentrove
