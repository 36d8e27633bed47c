#include "editor/shape_button.h"

namespace zentrove
{
Zentrove_ShapeButton::Zentrove_ShapeButton()
    : juce::TextButton ("Shape")
{
    setTriggeredOnMouseDown (true);
    // JUCE's buttons take the keyboard focus, and then a Return presses them: these are for the
    // mouse only, so a key typed in the window never scales it or opens a dialog.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // Its creators always set their own colours.
    setColour (idleColourId, juce::Colours::white);
    setColour (pressedColourId, juce::Colours::grey);
}

Zentrove_ShapeButton::~Zentrove_ShapeButton() = default;

void Zentrove_ShapeButton::setShape (int newShape)
{
    if (newShape == shape)
        return;

    shape = newShape;
    repaint();
}

juce::Path Zentrove_ShapeButton::createGlyph() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    juce::Path glyph;

    switch (shape)
    {
        case cornerTopLeft:
            glyph.startNewSubPath (7.0f, h - 8.0f);
            glyph.lineTo (7.0f, 7.0f);
            glyph.lineTo (w - 8.0f, 7.0f);
            break;
        case cornerBottomRight:
            glyph.startNewSubPath (8.0f, h - 7.0f);
            glyph.lineTo (w - 7.0f, h - 7.0f);
            glyph.lineTo (w - 7.0f, 8.0f);
            break;
        case arrowLeft:
            glyph.startNewSubPath (12.0f, 6.0f);
            glyph.lineTo (8.0f, 10.0f);
            glyph.lineTo (12.0f, 14.0f);
            break;
        case arrowRight:
            glyph.startNewSubPath (8.0f, 6.0f);
            glyph.lineTo (12.0f, 10.0f);
            glyph.lineTo (8.0f, 14.0f);
            break;
        case plus:
            glyph.startNewSubPath (8.0f, 6.0f);
            glyph.lineTo (8.0f, 14.0f);
            glyph.startNewSubPath (4.0f, 10.0f);
            glyph.lineTo (12.0f, 10.0f);
            break;
        case box:
            glyph.addRoundedRectangle (5.0f, 6.0f, 10.0f, 8.0f, 1.5f);
            break;
        default:
            break;
    }

    return glyph;
}

void Zentrove_ShapeButton::paint (juce::Graphics& g)
{
    g.setColour (findColour (isMouseButtonDown() ? pressedColourId : idleColourId));

    // An unknown shape leaves a blank button that still reacts to the mouse.
    g.strokePath (createGlyph(), juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void Zentrove_ShapeButton::buttonClicked (juce::Button*)
{
    repaint();
}
} // namespace zentrove
