/*
 * Checks the editor's panel child by child against tables of expected values. expectedChildren()
 * builds a row for each child in the panel's child order; the first test classifies the child with
 * kindOf(), then compares its bounds, visibility, colours and, where it shows text, that text. The
 * second test picks labels by their position in the same order and compares font and
 * justification. A child added to, removed from or moved within the panel shifts the later
 * positions, and both tables and the count of 48 have to follow.
 */
#include "editor/colours.h"
#include "editor/fonts.h"
#include "editor/text_button.h"
#include "tests/editor/render.h"
#include "tests/editor/window_fixture.h"

#include <optional>

namespace
{
using namespace zentrove;
using veilcast::testing::panelOf;
using veilcast::testing::renderComponent;
using veilcast::testing::setNonDefaultValues;
using veilcast::testing::WindowTest;

enum class Kind
{
    textButton,
    shapeButton,
    label,
    valueLabel,
    canvas,
    ratioKnob,
    knob,
    dotSwitch
};

// Asks for the narrower class first where a child answers to two. A value label is also a
// juce::Label, as the casts in the first test rely on, so asking for juce::Label before
// Zentrove_Label would report it as a plain label and the comparison of kinds would fail.
Kind kindOf (juce::Component& child)
{
    if (dynamic_cast<Zentrove_TextButton*> (&child) != nullptr)
        return Kind::textButton;
    if (dynamic_cast<Zentrove_ShapeButton*> (&child) != nullptr)
        return Kind::shapeButton;
    if (dynamic_cast<Zentrove_Label*> (&child) != nullptr)
        return Kind::valueLabel;
    if (dynamic_cast<juce::Label*> (&child) != nullptr)
        return Kind::label;
    if (dynamic_cast<Zentrove_Canvas*> (&child) != nullptr)
        return Kind::canvas;
    if (dynamic_cast<Zentrove_RatioKnob*> (&child) != nullptr)
        return Kind::ratioKnob;
    if (dynamic_cast<Zentrove_Knob*> (&child) != nullptr)
        return Kind::knob;
    if (dynamic_cast<Zentrove_DotSwitch*> (&child) != nullptr)
        return Kind::dotSwitch;

    // A class the tables do not know ends the test here instead of being compared under a wrong
    // kind.
    throw std::logic_error ("a child of an unknown kind");
}

struct ChildRow
{
    Kind kind;
    juce::Rectangle<int> bounds;
    // The two colours its creator sets: idle and pressed, line and fill, knob and pointer,
    // dot and spare; the text colour alone for labels.
    juce::Colour first;
    // Empty for labels, which skips the second comparison.
    std::optional<juce::Colour> second;
    // A label's text; for a value label, the parameter it shows.
    juce::String text;
};

// Reads back one of the two colours by the colour ID its kind uses. Text buttons share the IDs of
// shape buttons, and ratio knobs those of knobs. A label has one colour, so it gives the same
// answer whichever is asked for.
juce::Colour colourOf (juce::Component& child, Kind kind, bool first)
{
    switch (kind)
    {
        case Kind::textButton:
        case Kind::shapeButton:
            return child.findColour (first ? Zentrove_ShapeButton::idleColourId : Zentrove_ShapeButton::pressedColourId);
        case Kind::label:
        case Kind::valueLabel:
            return child.findColour (juce::Label::textColourId);
        case Kind::canvas:
            return child.findColour (first ? Zentrove_Canvas::lineColourId : Zentrove_Canvas::fillColourId);
        case Kind::ratioKnob:
        case Kind::knob:
            return child.findColour (first ? Zentrove_Knob::knobColourId : Zentrove_Knob::pointerColourId);
        case Kind::dotSwitch:
            return child.findColour (first ? Zentrove_DotSwitch::dotColourId : Zentrove_DotSwitch::spareColourId);
    }

    return {};
}

std::vector<ChildRow> expectedChildren()
{
    const auto& blue = Colours::blue;
    const auto& yellow = Colours::yellow;
    const auto& red = Colours::red;
    const auto& background = Colours::background;

    std::vector<ChildRow> rows {
        { Kind::textButton, { 150, 15, 216, 20 }, Colours::white, Colours::grey, "Default" },
        { Kind::shapeButton, { 405, 16, 20, 20 }, Colours::white, Colours::grey, {} },
        { Kind::shapeButton, { 430, 16, 20, 20 }, Colours::white, Colours::grey, {} },
        { Kind::shapeButton, { 455, 16, 20, 20 }, Colours::white, Colours::grey, {} },
        { Kind::shapeButton, { 482, 16, 20, 20 }, Colours::white, Colours::grey, {} },
        { Kind::shapeButton, { 0, 0, 20, 20 }, Colours::grey, Colours::white, {} },
        { Kind::shapeButton, { 496, 406, 20, 20 }, Colours::grey, Colours::white, {} },
        { Kind::label, { 15, 15, 150, 20 }, Colours::grey, {}, "Veilcast 2.0.3" },
        { Kind::canvas, { 34, 58, 448, 124 }, blue, Colours::dark, {} },
        { Kind::ratioKnob, { 30, 210, 66, 66 }, blue, background, {} },
        { Kind::label, { 30, 271, 66, 20 }, blue, {}, "Time" },
        // The tempo, empty until the panel's timer first runs.
        { Kind::label, { 30, 285, 66, 20 }, blue, {}, "" },
    };

    // The other 36 children come from twelve controls with three rows each: the control, its name
    // and its value label. Control n, counted from 0, starts at index 12 + 3n, so Return, with n =
    // 11, has its knob at 45, its name at 46 and its value label at 47.
    const struct
    {
        Kind kind;
        int x;
        int y;
        juce::Colour colour;
        const char* name;
        const char* parameterID;
    } controls[] = {
        { Kind::knob, 108, 210, blue, "Bounces", "Bounces" },
        { Kind::dotSwitch, 184, 210, blue, "Mode", "Mode" },
        { Kind::dotSwitch, 221, 210, blue, "Fade", "Fade" },
        { Kind::knob, 264, 210, blue, "Feedback", "Feedback" },
        { Kind::knob, 342, 210, blue, "Damping", "Damping" },
        { Kind::knob, 420, 210, blue, "Spread", "Spread" },
        { Kind::knob, 30, 308, yellow, "Frequency", "Frequency" },
        { Kind::knob, 108, 308, yellow, "Depth", "Depth" },
        { Kind::knob, 186, 308, yellow, "Stereo", "Stereo" },
        { Kind::knob, 264, 308, red, "Input", "Input" },
        { Kind::knob, 342, 308, red, "Send", "Send" },
        { Kind::knob, 420, 308, red, "Return", "Return" },
    };

    for (const auto& control : controls)
    {
        if (control.kind == Kind::dotSwitch)
        {
            rows.push_back ({ control.kind, { control.x, control.y, 33, 66 }, blue, Colours::white, {} });
            // A switch is 33 wide and its labels 45, so they start 6 further left to share its
            // centre: for Mode, 184 + 16.5 and 178 + 22.5 are both 200.5.
            rows.push_back ({ Kind::label, { control.x - 6, control.y + 61, 45, 20 }, control.colour, {}, control.name });
            rows.push_back ({ Kind::valueLabel, { control.x - 6, control.y + 75, 45, 20 }, control.colour, {}, control.parameterID });
        }
        else
        {
            rows.push_back ({ control.kind, { control.x, control.y, 66, 66 }, control.colour, background, {} });
            // The name overlaps the last 5 rows of the knob, and the value starts 14 below the
            // name: at 271 and 285 for a knob at 210, level with Time and the tempo.
            rows.push_back ({ Kind::label, { control.x, control.y + 61, 66, 20 }, control.colour, {}, control.name });
            rows.push_back ({ Kind::valueLabel, { control.x, control.y + 75, 66, 20 }, control.colour, {}, control.parameterID });
        }
    }

    return rows;
}

using PanelLayout = WindowTest;

TEST_F (PanelLayout, HoldsEveryChildInItsOrderPlaceColourAndText)
{
    // Every parameter away from its default, so each value label shows whose value it holds.
    setNonDefaultValues (processor);
    auto editor = openEditor();
    auto& panel = panelOf (*editor);
    const auto rows = expectedChildren();

    // Both counts are checked before the loop, which dereferences the child and indexes the rows
    // without a check of its own.
    ASSERT_EQ (panel.getNumChildComponents(), 48);
    ASSERT_EQ (rows.size(), 48u);

    for (int index = 0; index < 48; ++index)
    {
        SCOPED_TRACE ("child " + juce::String (index));
        const auto& row = rows[static_cast<size_t> (index)];
        auto& child = *panel.getChildComponent (index);

        ASSERT_EQ (kindOf (child), row.kind);
        EXPECT_EQ (child.getBounds(), row.bounds);
        EXPECT_TRUE (child.isVisible());
        EXPECT_EQ (colourOf (child, row.kind, true), row.first);

        if (row.second.has_value())
        {
            EXPECT_EQ (colourOf (child, row.kind, false), *row.second);
        }

        if (row.kind == Kind::label)
        {
            EXPECT_EQ (dynamic_cast<juce::Label&> (child).getText(), row.text);
        }

        if (row.kind == Kind::valueLabel)
        {
            // For a value label the row's text is a parameter ID. The expected text comes from the
            // parameter itself, formatted from its current normalised value.
            auto* shown = processor.getValueTreeState().getParameter (row.text);
            ASSERT_NE (shown, nullptr);
            EXPECT_EQ (dynamic_cast<juce::Label&> (child).getText(), shown->getText (shown->getValue(), 100));
        }

        if (row.kind == Kind::textButton)
        {
            // Drawn as a name button that shows the expected text is drawn.
            Zentrove_TextButton reference;
            reference.setSize (row.bounds.getWidth(), row.bounds.getHeight());
            reference.setText (row.text);
            EXPECT_TRUE (veilcast::testing::sameRows (renderComponent (child, "panel_name_button"),
                                                      renderComponent (reference, "panel_name_button_reference"),
                                                      0,
                                                      row.bounds.getHeight()));
        }
    }
}

TEST_F (PanelLayout, LabelsUseTheirFontsAndJustification)
{
    auto editor = openEditor();
    auto& panel = panelOf (*editor);

    const struct
    {
        // Position in the order of expectedChildren(): 7 is the title, 10 and 11 belong to the
        // ratio knob, and from 12 on each control takes three. So 16 = 12 + 3 + 1 is the name of
        // Mode and 20 = 12 + 6 + 2 the value label of Fade.
        int index;
        const juce::Font& font;
        juce::Justification justification;
    } table[] = {
        { 7, Fonts::title, juce::Justification::left },
        { 10, Fonts::bigger, juce::Justification::centred },
        { 11, Fonts::label, juce::Justification::centred },
        { 13, Fonts::bigger, juce::Justification::centred },
        { 14, Fonts::label, juce::Justification::centred },
        { 16, Fonts::bigger, juce::Justification::centred },
        { 20, Fonts::label, juce::Justification::centred },
        { 46, Fonts::bigger, juce::Justification::centred },
        { 47, Fonts::label, juce::Justification::centred },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE ("child " + juce::String (row.index));
        auto* label = dynamic_cast<juce::Label*> (panel.getChildComponent (row.index));
        // The cast gives null for a missing child as well as for one that is no label; value
        // labels pass it too.
        ASSERT_NE (label, nullptr);
        EXPECT_TRUE (label->getFont() == row.font);
        EXPECT_EQ (label->getJustificationType(), row.justification);
        EXPECT_FALSE (label->isEditable());
    }
}
} // namespace
