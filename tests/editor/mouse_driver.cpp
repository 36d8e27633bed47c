/*
 * Turns a test's mouse calls into events on the peer of the component's window. The constructor
 * puts the component on the desktop, which gives it that peer; the calls then pass through send(),
 * which notes the position, to sendTo(), which advances the shared clock and hands the event to
 * JUCE. The held button and keys are remembered between calls, so a drag carries them too. JUCE's
 * current modifiers are global, so they are cleared once a click or release is done.
 */
#include "tests/editor/mouse_driver.h"

#include <gtest/gtest.h>

namespace veilcast::testing
{
namespace
{
    // One clock for every driver, so event times only ever increase.
    juce::int64 eventTime = juce::Time::currentTimeMillis();

    // Apart enough that two presses never make a double-click, and close enough that they do.
    constexpr juce::int64 separateClicks = 2000;
    constexpr juce::int64 nextEvent = 20;
} // namespace

MouseDriver::MouseDriver (juce::Component& target)
    : component (target)
{
    component.setTopLeftPosition (100, 100);
    // Appearing on the taskbar avoids a window-manager hint that a bare X server lacks.
    component.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    component.setVisible (true);
}

MouseDriver::~MouseDriver()
{
    // The release needs the peer, so it comes before the window goes. Without it JUCE's global
    // modifiers would still hold the button down for the next driver.
    if (buttonHeld)
        release();

    component.removeFromDesktop();
}

void MouseDriver::moveTo (juce::Point<float> position)
{
    // With the button held, JUCE treats the same movement as a drag, so dragTo() needs nothing
    // more than this.
    send (position, heldKeys.withFlags (buttonHeld ? juce::ModifierKeys::leftButtonModifier : 0), nextEvent);
}

void MouseDriver::press (juce::Point<float> position, juce::ModifierKeys keys)
{
    heldKeys = keys;
    // A movement without the button takes the long gap and brings the pointer to the place; the
    // press follows 20 milliseconds later.
    send (position, heldKeys, separateClicks);
    buttonHeld = true;
    send (position, heldKeys.withFlags (juce::ModifierKeys::leftButtonModifier), nextEvent);
}

void MouseDriver::doubleClickAndHold (juce::Point<float> position)
{
    click (position);
    buttonHeld = true;
    // The release came 20 milliseconds after the first press and this press comes 20 after that,
    // so 40 lie between the two presses and JUCE counts a double-click.
    send (position, juce::ModifierKeys::leftButtonModifier, nextEvent);
}

void MouseDriver::dragTo (juce::Point<float> position)
{
    moveTo (position);
}

void MouseDriver::release()
{
    buttonHeld = false;
    // Sent before the keys are cleared, so that the component still sees them held at the release.
    send (lastPosition, heldKeys, nextEvent);
    heldKeys = {};
    juce::ModifierKeys::currentModifiers = {};
}

void MouseDriver::click (juce::Point<float> position, juce::ModifierKeys keys)
{
    press (position, keys);
    release();
}

void MouseDriver::rightClick (juce::Point<float> position, juce::ModifierKeys keys)
{
    send (position, keys, separateClicks);
    send (position, keys.withFlags (juce::ModifierKeys::rightButtonModifier), nextEvent);
    send (position, keys, nextEvent);
    juce::ModifierKeys::currentModifiers = {};
}

void MouseDriver::clickInItsWindow (juce::Component& target)
{
    auto* peer = target.getPeer();

    if (peer == nullptr)
    {
        ADD_FAILURE() << "the component has no window to receive mouse events";
        return;
    }

    // The peer takes positions relative to its own top-level component, and the target may be
    // nested inside that.
    const auto position = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());
    sendTo (*peer, position, {}, separateClicks);
    sendTo (*peer, position, juce::ModifierKeys::leftButtonModifier, nextEvent);
    sendTo (*peer, position, {}, nextEvent);
    juce::ModifierKeys::currentModifiers = {};
}

void MouseDriver::send (juce::Point<float> position, juce::ModifierKeys modifiers, juce::int64 millisecondsSincePrevious)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
    {
        ADD_FAILURE() << "the component has no window to receive mouse events";
        return;
    }

    lastPosition = position;
    sendTo (*peer, position, modifiers, millisecondsSincePrevious);
}

void MouseDriver::sendTo (juce::ComponentPeer& peer, juce::Point<float> position, juce::ModifierKeys modifiers,
                          juce::int64 millisecondsSincePrevious)
{
    eventTime += millisecondsSincePrevious;

    // JUCE takes the keys from here and only the buttons from the event, as the window
    // system's own events have it.
    juce::ModifierKeys::currentModifiers = modifiers;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                           position,
                           modifiers,
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation,
                           eventTime);
}
} // namespace veilcast::testing
