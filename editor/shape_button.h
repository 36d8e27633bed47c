#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// A button that strokes one small line glyph and fires on mouse down. Its only look of state
// is the pressed colour while the mouse button is held on it.
class Zentrove_ShapeButton : public juce::TextButton,
                             public juce::Button::Listener
{
public:
    enum ColourIds
    {
        idleColourId = 0x2000100,
        pressedColourId = 0x2000101
    };

    // Glyphs 2 to 5 are drawn for a 20 x 20 button; the two corners follow the button's size.
    enum Shape
    {
        cornerTopLeft = 0,
        cornerBottomRight = 1,
        arrowLeft = 2,
        arrowRight = 3,
        plus = 4,
        box = 5
    };

    Zentrove_ShapeButton();
    ~Zentrove_ShapeButton() override;

    void setShape (int newShape);

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::Path createGlyph() const;

    int shape = cornerTopLeft;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_ShapeButton)
};
} // namespace zentrove
