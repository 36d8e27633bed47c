#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentrove
{
// A button that draws only a line of text and fires on mouse down. Its only look of state is
// the pressed colour while the mouse button is held on it.
class Zentrove_TextButton : public juce::TextButton,
                            public juce::Button::Listener
{
public:
    enum ColourIds
    {
        idleColourId = 0x2000100,
        pressedColourId = 0x2000101
    };

    Zentrove_TextButton();
    ~Zentrove_TextButton() override;

    void setText (const juce::String& newText);

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentrove_TextButton)
};
} // namespace zentrove
