#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veilcast::testing
{
// Puts a component in a window of its own and feeds it mouse events through that window, as
// the windowing system would: JUCE itself counts the clicks, routes the drags and knows which
// component the button is held on. Positions are in the component's coordinates.
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& target);
    ~MouseDriver();

    MouseDriver (const MouseDriver&) = delete;
    MouseDriver& operator= (const MouseDriver&) = delete;

    void moveTo (juce::Point<float> position);
    // A fresh press, never part of a double-click; the keys stay held until the release.
    void press (juce::Point<float> position, juce::ModifierKeys keys = {});
    // A click, then at once a second press at the same place, which stays held.
    void doubleClickAndHold (juce::Point<float> position);
    void dragTo (juce::Point<float> position);
    void release();

    void click (juce::Point<float> position, juce::ModifierKeys keys = {});
    void rightClick (juce::Point<float> position, juce::ModifierKeys keys = {});

    // Clicks the middle of a component that already lives in a window of its own making, such as
    // a dialog that JUCE opened.
    static void clickInItsWindow (juce::Component& target);

private:
    void send (juce::Point<float> position, juce::ModifierKeys modifiers, juce::int64 millisecondsSincePrevious);
    static void sendTo (juce::ComponentPeer& peer, juce::Point<float> position, juce::ModifierKeys modifiers,
                        juce::int64 millisecondsSincePrevious);

    juce::Component& component;
    juce::Point<float> lastPosition;
    juce::ModifierKeys heldKeys;
    bool buttonHeld = false;
};
} // namespace veilcast::testing
