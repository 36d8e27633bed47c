/*
 * Renders the canvas for three bounce counts in both modes and works out from the pixels where its
 * nested outlines lie. A helper scans one column and reduces each run of line-coloured pixels to
 * its middle, and the test compares those middles with edges computed from the bounce count. The
 * parameters are set after the canvas is built and before it is rendered, so the picture has to
 * follow the parameter tree.
 */
#include "editor/canvas.h"
#include "editor/colours.h"
#include "tests/editor/parameter_tree_fixture.h"
#include "tests/editor/render.h"

#include <algorithm>
#include <vector>

namespace
{
using veilcast::testing::isBlank;
using veilcast::testing::isInk;

// A reference: a copy made during static initialisation might precede the palette's own.
const juce::Colour& line = zentrove::Colours::blue;

// Where the runs of line pixels down one column are centred, in component coordinates.
std::vector<float> runsDownColumn (const juce::Image& image, int x)
{
    // A run is kept as its first row and the first row after it, whose mean is the centre of the
    // stroke. Rows 2 and 3 give (2 + 4) / 2 = 3.0, the top edge of the outermost outline.
    std::vector<float> middles;
    int runStart = -1;

    // Goes one row past the bottom so that a run touching the last row is closed too. The height
    // test comes first in the condition below, so no pixel outside the image is read.
    for (int y = 0; y <= image.getHeight(); ++y)
    {
        const auto inked = y < image.getHeight() && isInk (image, x, y, line);

        if (inked && runStart < 0)
            runStart = y;

        if (! inked && runStart >= 0)
        {
            middles.push_back (static_cast<float> (runStart + y) / 2.0f);
            runStart = -1;
        }
    }

    return middles;
}

class Canvas : public veilcast::testing::ParameterTreeTest
{
};

TEST_F (Canvas, DrawsOneNestedOutlinePerBounceAnchoredByTheMode)
{
    const struct
    {
        float bounces;
        const char* mode;
    } table[] = { { 1, "Up" }, { 12, "Up" }, { 32, "Up" }, { 1, "Down" }, { 12, "Down" }, { 32, "Down" } };

    for (const auto& row : table)
    {
        const auto name = juce::String ("canvas_") + juce::String (static_cast<int> (row.bounces)) + "_" + row.mode;
        SCOPED_TRACE (name);
        zentrove::Zentrove_Canvas canvas (tree, "Bounces", "Mode", "Mode");
        canvas.setSize (448, 124);
        canvas.setColour (zentrove::Zentrove_Canvas::lineColourId, line);
        canvas.setColour (zentrove::Zentrove_Canvas::fillColourId, zentrove::Colours::dark);
        setPlain ("Bounces", row.bounces);
        // getValueForText returns the normalised value, which is what setValueNotifyingHost
        // expects, so no conversion is needed.
        parameter ("Mode").setValueNotifyingHost (parameter ("Mode").getValueForText (row.mode));
        const auto image = veilcast::testing::renderComponent (canvas, name);

        // The outermost outline is the area (3, 3, 442, 118), its ends rounded with radius 59.
        EXPECT_TRUE (isInk (image, 224, 3, line));
        EXPECT_TRUE (isInk (image, 224, 120, line));
        EXPECT_TRUE (isInk (image, 3, 62, line));
        EXPECT_TRUE (isInk (image, 444, 62, line));
        EXPECT_TRUE (isBlank (image, 224, 0));
        EXPECT_TRUE (isBlank (image, 224, 123));
        EXPECT_TRUE (isBlank (image, 0, 62));
        EXPECT_TRUE (isBlank (image, 447, 62));
        // Just inside the outermost left end. Even with 32 bounces the next outline starts at
        // about 224 - 221 * 31 / 32 = 9.9, so no line passes here.
        EXPECT_TRUE (isBlank (image, 7, 62));

        // Down the middle column: the shared anchor edge, then one other edge per outline.
        const auto bounces = static_cast<int> (row.bounces);
        const auto anchoredAtTop = juce::String (row.mode) == "Up";
        std::vector<float> expected { anchoredAtTop ? 3.0f : 121.0f };

        for (int j = 1; j <= bounces; ++j)
        {
            // Heights grow in equal steps from the anchor. With 12 bounces the first step is 118 /
            // 12 = 9.8, which puts the edge at 12.8 for "Up" and at 111.2 for "Down".
            const auto edge = 118.0f * static_cast<float> (j) / static_cast<float> (bounces);
            expected.push_back (anchoredAtTop ? 3.0f + edge : 121.0f - edge);
        }

        // Those edges alone read the same either way up; the smallest outline tells the anchor.
        if (bounces > 1)
        {
            // The smallest outline is the outermost divided by the bounce count, so its left end
            // sits 221 / bounces from the middle and 59 / bounces from the anchor. With 12 bounces
            // that is column 205, at row 7 for "Up" or row 116 for "Down". A single outline is
            // centred between the two and could not tell them apart.
            const auto smallestLeftEnd = static_cast<int> (224.0f - 221.0f / row.bounces);
            const auto nearTop = static_cast<int> (3.0f + 59.0f / row.bounces);
            const auto nearBottom = static_cast<int> (121.0f - 59.0f / row.bounces);
            EXPECT_TRUE (isInk (image, smallestLeftEnd, anchoredAtTop ? nearTop : nearBottom, line));
            EXPECT_TRUE (isBlank (image, smallestLeftEnd, anchoredAtTop ? nearBottom : nearTop));
        }

        // The scan runs from top to bottom, but the list starts at the anchor and for "Down"
        // climbs from the bottom.
        std::sort (expected.begin(), expected.end());
        const auto runs = runsDownColumn (image, 224);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ (runs.size(), expected.size());

        for (size_t index = 0; index < runs.size(); ++index)
            EXPECT_NEAR (runs[index], expected[index], 1.0f) << index;
    }
}
} // namespace
