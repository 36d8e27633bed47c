/*
 * Shows through the window's own events that a clicked button does not take the keyboard focus,
 * and that keys typed afterwards press nothing. One test clicks two buttons and then types; the
 * other tries to hand the focus to the panel's first seven children in turn. Both count clicks
 * with a listener and type through the window's peer, which exists only while the editor is on the
 * desktop, so each test makes a MouseDriver even where it sends no mouse event.
 */
#include "tests/editor/message_loop.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/window_fixture.h"

namespace
{
using veilcast::testing::MouseDriver;
using veilcast::testing::panelOf;
using veilcast::testing::WindowTest;

class ClickCounter : public juce::Button::Listener
{
public:
    void buttonClicked (juce::Button*) override { ++count; }
    int count = 0;
};

using KeyboardFocus = WindowTest;

// The keys go to the peer, which passes them to the component with the focus, as real typing does.
// A failed assertion here ends only this helper, not the test that called it.
void typeReturnAndSpace (juce::Component& window)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
    {
        peer->handleKeyPress (juce::KeyPress (key));
        peer->handleKeyUpOrDown (false);
    }

    // JUCE delivers a click that a key triggers as a message of its own.
    veilcast::testing::runMessageLoopFor (50);
}

TEST_F (KeyboardFocus, AClickedButtonTakesNoFocusSoReturnAndSpaceDoNotPressItAgain)
{
    const struct
    {
        const char* name;
        int child;
        juce::Point<float> centre;
    } table[] = {
        { "next preset", 2, { 440.0f, 26.0f } },
        { "scale up", 6, { 506.0f, 416.0f } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        auto editor = openEditor();
        MouseDriver mouse (*editor);
        editor->grabKeyboardFocus();
        auto& button = dynamic_cast<juce::Button&> (*panelOf (*editor).getChildComponent (row.child));
        ClickCounter counter;
        button.addListener (&counter);

        mouse.click (row.centre);
        // The mouse click must have arrived, or finding no further click below would prove
        // nothing.
        ASSERT_EQ (counter.count, 1);
        typeReturnAndSpace (*editor);

        EXPECT_EQ (counter.count, 1);
        button.removeListener (&counter);
    }

    // The one press on the scale button, and no more.
    EXPECT_EQ (storedScaleText(), "1.200000047683716");
}

TEST_F (KeyboardFocus, NoButtonOfTheWindowCanTakeTheFocusOrBePressedByAKey)
{
    auto editor = openEditor();
    MouseDriver mouse (*editor);
    auto& panel = panelOf (*editor);

    // The name, the four preset buttons and the two scale buttons.
    for (int index = 0; index < 7; ++index)
    {
        SCOPED_TRACE ("child " + juce::String (index));
        auto* button = dynamic_cast<juce::Button*> (panel.getChildComponent (index));
        ASSERT_NE (button, nullptr);
        EXPECT_FALSE (button->getWantsKeyboardFocus());
        EXPECT_FALSE (button->getMouseClickGrabsKeyboardFocus());

        // As a Tab or a click would hand it the focus.
        ClickCounter counter;
        button->addListener (&counter);
        button->grabKeyboardFocus();
        EXPECT_FALSE (button->hasKeyboardFocus (false));
        typeReturnAndSpace (*editor);
        button->removeListener (&counter);

        EXPECT_EQ (counter.count, 0);
    }

    // An unchanged width shows that neither scale button acted during the loop.
    EXPECT_EQ (editor->getWidth(), 516);
}
} // namespace
