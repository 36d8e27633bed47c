/*
 * Feeds simulated mouse input and parameter changes to a two-part ratio knob, then judges it by
 * recorded gesture sequences, by plain parameter values or by rendered pixels. Start values are
 * set before the recorders are attached, so a sequence holds only what the mouse caused. Both
 * parameters rest at 8 on a range of 1 to 16, which the drag arithmetic and the reset checks rely
 * on. The rendering tests compare rows above and below the bar separately.
 */
#include "editor/colours.h"
#include "editor/ratio_knob.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/parameter_recorder.h"
#include "tests/editor/parameter_tree_fixture.h"
#include "tests/editor/render.h"

namespace
{
using veilcast::testing::isInk;
using veilcast::testing::MouseDriver;
using veilcast::testing::ParameterRecorder;
using veilcast::testing::renderComponent;
using veilcast::testing::sameRows;

// Rows above the bar hold the numerator, rows below it the denominator.
constexpr int barTop = 33;
// Exclusive, like the end rows of inkBounds and sameRows: the bar takes rows 33 and 34.
constexpr int barEnd = 35;

class RatioKnob : public veilcast::testing::ParameterTreeTest
{
protected:
    std::unique_ptr<zentrove::Zentrove_RatioKnob> makeRatioKnob()
    {
        auto knob = std::make_unique<zentrove::Zentrove_RatioKnob> (tree, "TimeNumerator", "TimeDenominator");
        // The mouse positions, the sampled pixels and the centre (33, 33) in inkBounds all depend
        // on this size.
        knob->setSize (66, 66);
        return knob;
    }
};

// The box around the text's pixels inside the ring, between the given rows.
juce::Rectangle<int> inkBounds (const juce::Image& image, int firstRow, int endRow)
{
    juce::Rectangle<int> bounds;

    // The first ink pixel replaces the empty box and later ones widen it. The distance limit keeps
    // out the ring: (33, 6), for example, is 27 from the centre. Without any ink the box stays
    // empty, so callers check for that before measuring.
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (juce::Point<int> (x, y).getDistanceFrom ({ 33, 33 }) < 23 && isInk (image, x, y, zentrove::Colours::white))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

TEST_F (RatioKnob, APressAboveTheMiddleLineTakesTheNumeratorAndOnItTheDenominator)
{
    const struct
    {
        float y;
        const char* numerator;
        const char* denominator;
    } table[] = { { 32.9f, "begin end", "" }, { 33.0f, "", "begin end" } };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.y);
        auto knob = makeRatioKnob();
        MouseDriver mouse (*knob);
        ParameterRecorder numerator (parameter ("TimeNumerator"));
        ParameterRecorder denominator (parameter ("TimeDenominator"));

        // A click without movement still opens and closes a gesture but sends no value. The other
        // half must not even see a gesture.
        mouse.click ({ 33.0f, row.y });

        EXPECT_EQ (numerator.sequence(), row.numerator);
        EXPECT_EQ (denominator.sequence(), row.denominator);
    }
}

TEST_F (RatioKnob, ADragMovesOnlyItsHalfAndRestsOnTheStepItReached)
{
    auto knob = makeRatioKnob();
    MouseDriver mouse (*knob);
    ParameterRecorder numerator (parameter ("TimeNumerator"));
    ParameterRecorder denominator (parameter ("TimeDenominator"));

    // 7/15 + 30 x 0.004 is 9.8 on the range 1 to 16.
    mouse.press ({ 33.0f, 32.0f });
    mouse.dragTo ({ 33.0f, 2.0f });
    EXPECT_EQ (plain ("TimeNumerator"), 10.0f);

    // From 9/15 these 9 pixels reach 10.54; from the unrounded 9.8 they would stop at 10.34.
    mouse.dragTo ({ 33.0f, -7.0f });
    mouse.release();

    // This step separates the two ways of counting: 10.54 rounds to 11, while 10.34 would round to
    // 10.
    EXPECT_EQ (plain ("TimeNumerator"), 11.0f);
    EXPECT_EQ (numerator.sequence(), "begin value value end");
    EXPECT_EQ (denominator.sequence(), "");
    EXPECT_EQ (plain ("TimeDenominator"), 8.0f);
}

TEST_F (RatioKnob, DoubleClickAndAltClickResetBothHalvesOutsideAnyGesture)
{
    const struct
    {
        const char* name;
        bool doubleClick;
        const char* numeratorSequence;
    } table[] = {
        { "double-click", true, "begin end value" },
        { "Alt-click", false, "value" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        // Both start values differ from 8, so a half that was not reset shows up in the final
        // checks.
        setPlain ("TimeNumerator", 3.0f);
        setPlain ("TimeDenominator", 12.0f);
        auto knob = makeRatioKnob();
        MouseDriver mouse (*knob);
        ParameterRecorder numerator (parameter ("TimeNumerator"));
        ParameterRecorder denominator (parameter ("TimeDenominator"));

        if (row.doubleClick)
            mouse.doubleClickAndHold ({ 33.0f, 20.0f });
        else
            mouse.press ({ 33.0f, 20.0f }, juce::ModifierKeys::altModifier);

        // The button is still down after the reset. Were this a drag, 40 pixels would add 40 x
        // 0.004 x 15 = 2.4 steps and leave the numerator at 10 instead of 8.
        mouse.dragTo ({ 33.0f, -20.0f });
        mouse.release();

        // The "begin end" of the double-click comes from its first click; the reset itself is the
        // bare value that follows.
        EXPECT_EQ (numerator.sequence(), row.numeratorSequence);
        EXPECT_EQ (denominator.sequence(), "value");
        EXPECT_EQ (plain ("TimeNumerator"), 8.0f);
        EXPECT_EQ (plain ("TimeDenominator"), 8.0f);
    }
}

TEST_F (RatioKnob, DrawsTheNumeratorAboveTheBarAndTheDenominatorBelow)
{
    setPlain ("TimeNumerator", 16.0f);
    setPlain ("TimeDenominator", 1.0f);
    auto knob = makeRatioKnob();
    const auto image = renderComponent (*knob, "ratio_knob_16_over_1");

    EXPECT_TRUE (isInk (image, 33, 6, zentrove::Colours::white));
    EXPECT_TRUE (isInk (image, 33, 33, zentrove::Colours::white));

    // Rows 32 and 35 are skipped along with the bar, so its edges cannot count as text.
    const auto upper = inkBounds (image, 0, barTop - 1);
    const auto lower = inkBounds (image, barEnd + 1, 66);
    ASSERT_FALSE (upper.isEmpty());
    ASSERT_FALSE (lower.isEmpty());

    // Centred 11 units above and below the middle line; "16" is wider than "1".
    EXPECT_NEAR (upper.toFloat().getCentreX(), 33.0f, 1.5f);
    EXPECT_NEAR (upper.toFloat().getCentreY(), 22.0f, 2.0f);
    EXPECT_NEAR (lower.toFloat().getCentreX(), 33.0f, 1.5f);
    EXPECT_NEAR (lower.toFloat().getCentreY(), 44.0f, 2.0f);
    EXPECT_GT (upper.getWidth(), lower.getWidth() + 3);
}

TEST_F (RatioKnob, AHostChangeOfTheDenominatorRedrawsOnlyTheLowerText)
{
    auto knob = makeRatioKnob();
    const auto before = renderComponent (*knob, "ratio_knob_8_over_8");

    // The knob already exists, so the new value has to reach it through the parameter tree.
    setPlain ("TimeDenominator", 16.0f);
    const auto after = renderComponent (*knob, "ratio_knob_8_over_16");

    EXPECT_TRUE (sameRows (before, after, 0, barEnd));
    EXPECT_FALSE (sameRows (before, after, barEnd, 66));

    // As drawn by a knob that was built with these values.
    auto fresh = makeRatioKnob();
    EXPECT_TRUE (sameRows (renderComponent (*fresh, "ratio_knob_8_over_16_fresh"), after, 0, 66));
}
} // namespace
