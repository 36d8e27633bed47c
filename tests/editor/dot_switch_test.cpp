/*
 * Drives the two-dot switch on the "Mode" parameter with a simulated mouse and checks the
 * parameter's value, the gesture the host sees and which dot is drawn solid. Each test makes its
 * own switch on the fixture's parameter tree. The recorder and the listener are attached before
 * the mouse acts, since they have to catch the start of the gesture.
 */
#include "editor/colours.h"
#include "editor/dot_switch.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/parameter_recorder.h"
#include "tests/editor/parameter_tree_fixture.h"
#include "tests/editor/render.h"

namespace
{
using veilcast::testing::isBlank;
using veilcast::testing::isInk;
using veilcast::testing::MouseDriver;
using veilcast::testing::ParameterRecorder;
using veilcast::testing::renderComponent;

// The centre of the 33 by 66 switch, in the gap between the two dots. A press here points at
// neither choice, so it can only toggle.
const juce::Point<float> middle { 16.5f, 33.0f };

class DotSwitch : public veilcast::testing::ParameterTreeTest
{
protected:
    std::unique_ptr<zentrove::Zentrove_DotSwitch> makeSwitch()
    {
        auto dotSwitch = std::make_unique<zentrove::Zentrove_DotSwitch> (tree, "Mode");
        // The mouse position and the probed pixels in these tests all assume this size.
        dotSwitch->setSize (33, 66);
        return dotSwitch;
    }
};

class InteractionCounter : public zentrove::Zentrove_DotSwitch::Listener
{
public:
    void dotSwitchInteracted (zentrove::Zentrove_DotSwitch*) override { ++count; }
    int count = 0;
};

TEST_F (DotSwitch, APressTogglesTheChoiceInOneGesture)
{
    // Relies on "Mode" starting at "Down"; from "Up" the same press would give the opposite
    // result.
    auto dotSwitch = makeSwitch();
    InteractionCounter counter;
    dotSwitch->addListener (&counter);
    MouseDriver mouse (*dotSwitch);
    ParameterRecorder host (parameter ("Mode"));

    mouse.press (middle);
    // Read while the button is still held, which shows that the choice changes at the press and
    // not at the release.
    EXPECT_EQ (parameter ("Mode").getCurrentValueAsText(), "Up");
    mouse.release();

    EXPECT_EQ (host.sequence(), "begin value end");
    // Listeners hear of one press and release twice, although the host sees a single value change.
    EXPECT_EQ (counter.count, 2);
    // The counter was declared after the switch and is destroyed first, so it is removed while
    // both still exist.
    dotSwitch->removeListener (&counter);
}

TEST_F (DotSwitch, ADoubleClickTogglesTwiceBackToWhereItWas)
{
    auto dotSwitch = makeSwitch();
    MouseDriver mouse (*dotSwitch);
    ParameterRecorder host (parameter ("Mode"));

    mouse.doubleClickAndHold (middle);
    // The double click leaves its second press held, so the release has to be sent separately.
    mouse.release();

    // Each press makes a complete gesture of its own, rather than one gesture spanning both.
    EXPECT_EQ (host.sequence(), "begin value end begin value end");
    EXPECT_EQ (parameter ("Mode").getCurrentValueAsText(), "Down");
}

TEST_F (DotSwitch, TheSolidDotMarksTheChoice)
{
    // Centre pixels of the dots, and a pixel on the ring of each.
    const juce::Point<int> upperCentre { 16, 24 }, lowerCentre { 16, 40 };
    // Four pixels above each centre. Both rings must be inked for either choice, so the unchosen
    // dot has to be an outline and not simply missing.
    const juce::Point<int> upperRing { 16, 20 }, lowerRing { 16, 36 };

    const struct
    {
        const char* choice;
        float plainValue;
        juce::Point<int> solid;
        juce::Point<int> hollow;
    } table[] = { { "Up", 0.0f, upperCentre, lowerCentre }, { "Down", 1.0f, lowerCentre, upperCentre } };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.choice);
        auto dotSwitch = makeSwitch();
        // Set once the switch exists, so the picture has to reflect a change that did not come
        // from the mouse.
        setPlain ("Mode", row.plainValue);
        const auto image = renderComponent (*dotSwitch, juce::String ("dot_switch_") + row.choice);

        EXPECT_TRUE (isInk (image, row.solid.x, row.solid.y, zentrove::Colours::white));
        EXPECT_TRUE (isBlank (image, row.hollow.x, row.hollow.y));
        EXPECT_TRUE (isInk (image, upperRing.x, upperRing.y, zentrove::Colours::white));
        EXPECT_TRUE (isInk (image, lowerRing.x, lowerRing.y, zentrove::Colours::white));
    }
}
} // namespace
