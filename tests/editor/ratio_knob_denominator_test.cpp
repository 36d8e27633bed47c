#include "editor/ratio_knob.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/parameter_recorder.h"
#include "tests/editor/parameter_tree_fixture.h"
#include "tests/editor/render.h"

namespace
{
using veilcast::testing::MouseDriver;
using veilcast::testing::ParameterRecorder;
using veilcast::testing::renderComponent;
using veilcast::testing::sameRows;

using RatioKnobLowerHalf = veilcast::testing::ParameterTreeTest;

TEST_F (RatioKnobLowerHalf, ADragMovesOnlyTheDenominatorAndRestsOnTheStepItReached)
{
    zentrove::Zentrove_RatioKnob knob (tree, "TimeNumerator", "TimeDenominator");
    knob.setSize (66, 66);
    const auto before = renderComponent (knob, "ratio_knob_lower_before");
    MouseDriver mouse (knob);
    ParameterRecorder numerator (parameter ("TimeNumerator"));
    ParameterRecorder denominator (parameter ("TimeDenominator"));

    // 7/15 - 30 x 0.004 is 6.2 on the range 1 to 16.
    mouse.press ({ 33.0f, 34.0f });
    mouse.dragTo ({ 33.0f, 64.0f });
    EXPECT_EQ (plain ("TimeDenominator"), 6.0f);

    // From 5/15 these 24 pixels reach 7.44; from the unrounded 6.2 they would reach 7.64.
    mouse.dragTo ({ 33.0f, 40.0f });
    // Above the middle line now, and still the denominator: the press chose the half.
    mouse.dragTo ({ 33.0f, 10.0f });
    mouse.release();

    EXPECT_EQ (plain ("TimeDenominator"), 9.0f);
    EXPECT_EQ (denominator.sequence(), "begin value value value end");
    EXPECT_EQ (numerator.sequence(), "");
    EXPECT_EQ (plain ("TimeNumerator"), 8.0f);

    // The numerator's rows are drawn as before, the denominator's anew.
    const auto after = renderComponent (knob, "ratio_knob_lower_after");
    EXPECT_TRUE (sameRows (before, after, 0, 33));
    EXPECT_FALSE (sameRows (before, after, 36, 66));
}
} // namespace
