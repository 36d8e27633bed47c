/*
 * Tests a label that shows a parameter's value as text: what it shows when made, how it follows
 * changes and what a click does. A change made on the message thread shows at once, while one from
 * another thread waits until the message loop runs. Text changes and clicks have separate listener
 * types, and a counter for each checks them apart.
 */
#include "editor/colours.h"
#include "editor/fonts.h"
#include "editor/label.h"
#include "tests/editor/message_loop.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/parameter_tree_fixture.h"

#include <thread>

namespace
{
class ValueLabel : public veilcast::testing::ParameterTreeTest
{
};

class TextChangeCounter : public juce::Label::Listener
{
public:
    void labelTextChanged (juce::Label*) override { ++count; }
    int count = 0;
};

class ClickCounter : public zentrove::Zentrove_Label::Listener
{
public:
    void labelClicked (zentrove::Zentrove_Label*) override { ++count; }
    int count = 0;
};

TEST_F (ValueLabel, ShowsTheParametersOwnValueTextFromTheStart)
{
    const struct
    {
        const char* id;
        const char* text;
    } table[] = { { "Feedback", "50.0 %" }, { "Mode", "Down" }, { "Bounces", "12" }, { "NoSuchParameter", "" } };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.id);
        zentrove::Zentrove_Label label (tree, row.id);

        EXPECT_EQ (label.getText(), row.text);
        EXPECT_EQ (label.getFont(), zentrove::Fonts::label);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), zentrove::Colours::white);
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    }
}

TEST_F (ValueLabel, FollowsChangesWithoutTellingItsJuceListeners)
{
    zentrove::Zentrove_Label label (tree, "Feedback");
    TextChangeCounter counter;
    label.addListener (&counter);

    setPlain ("Feedback", 25.0f);

    EXPECT_EQ (label.getText(), "25.0 %");
    EXPECT_EQ (counter.count, 0);
    label.removeListener (&counter);
}

TEST_F (ValueLabel, HearsChangesFromAnotherThreadLaterOnTheMessageThread)
{
    zentrove::Zentrove_Label label (tree, "Feedback");

    std::thread automation ([this]
    {
        for (const auto value : { 10.0f, 20.0f, 30.0f })
            setPlain ("Feedback", value);
    });
    // Joining does not run the message loop, so all three changes are made by now while the label
    // still shows 50.0 %. Once the loop runs, the last value, 30, is the one that stays.
    automation.join();

    EXPECT_EQ (label.getText(), "50.0 %");
    veilcast::testing::runMessageLoopFor (100);
    EXPECT_EQ (label.getText(), "30.0 %");
}

// The double-click is two presses and two releases, which count as two clicks. A JUCE label can be
// set to open a text editor on a double-click; this one must change neither its text nor the
// parameter.
TEST_F (ValueLabel, AClickOnlyTellsItsOwnListeners)
{
    zentrove::Zentrove_Label label (tree, "Feedback");
    label.setSize (66, 20);
    ClickCounter counter;
    label.addListener (&counter);
    veilcast::testing::MouseDriver mouse (label);

    mouse.doubleClickAndHold ({ 30.0f, 10.0f });
    mouse.release();

    EXPECT_EQ (counter.count, 2);
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_EQ (label.getText(), "50.0 %");
    EXPECT_EQ (plain ("Feedback"), 50.0f);
    label.removeListener (&counter);
}
} // namespace
