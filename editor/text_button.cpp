#include "editor/text_button.h"

#include "editor/colours.h"
#include "editor/fonts.h"

namespace zentrove
{
Zentrove_TextButton::Zentrove_TextButton()
    : juce::TextButton ("Text")
{
    setTriggeredOnMouseDown (true);
    // JUCE's buttons take the keyboard focus, and then a Return presses them: these are for the
    // mouse only, so a key typed in the window never scales it or opens a dialog.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setColour (idleColourId, Colours::white);
    setColour (pressedColourId, Colours::grey);
}

Zentrove_TextButton::~Zentrove_TextButton() = default;

void Zentrove_TextButton::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void Zentrove_TextButton::paint (juce::Graphics& g)
{
    g.setColour (findColour (isMouseButtonDown() ? pressedColourId : idleColourId));
    g.setFont (Fonts::title);
    g.drawText (text, getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void Zentrove_TextButton::buttonClicked (juce::Button*)
{
    repaint();
}
} // namespace zentrove
