#include "editor/canvas.h"

#include "editor/colours.h"

namespace zentrove
{
namespace
{
    // The outlines keep this far from the component's edges.
    constexpr float inset = 3.0f;

    // The count parameter's range: one to thirty-two bounces.
    constexpr float largestCount = 32.0f;
} // namespace

Zentrove_Canvas::Zentrove_Canvas (juce::AudioProcessorValueTreeState& tree,
                                  const juce::String& countID,
                                  const juce::String& anchorID,
                                  const juce::String& spareID)
    : countAttachment (tree, countID),
      anchorAttachment (tree, anchorID),
      spareAttachment (tree, spareID)
{
    setColour (lineColourId, Colours::grey);
    setColour (fillColourId, Colours::grey);

    // Last: these deliver the current values, which need everything above in place.
    countAttachment.setListener (this);
    anchorAttachment.setListener (this);
    spareAttachment.setListener (this);
}

Zentrove_Canvas::~Zentrove_Canvas()
{
    countAttachment.setListener (nullptr);
    anchorAttachment.setListener (nullptr);
    spareAttachment.setListener (nullptr);
}

void Zentrove_Canvas::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()) - 2.0f * inset;
    const auto h = static_cast<float> (getHeight()) - 2.0f * inset;
    const auto halfWidth = static_cast<double> (w) / 2.0;
    const auto halfHeight = static_cast<double> (h) / 2.0;
    const auto count = juce::roundToInt (1.0f + countValue * (largestCount - 1.0f));

    g.setColour (findColour (lineColourId));

    // Smallest first; outline j is the whole area scaled by j / count.
    for (int j = 1; j <= count; ++j)
    {
        const auto r = static_cast<float> (count) / static_cast<float> (j);
        const auto x = static_cast<float> (static_cast<double> (inset) + halfWidth - halfWidth / static_cast<double> (r));
        const auto y = anchorValue == 0.0f ? inset : inset + h - h / r;
        const auto cornerSize = static_cast<float> (halfHeight / static_cast<double> (r));

        g.drawRoundedRectangle (x, y, w / r, h / r, cornerSize, 2.0f);
    }
}

void Zentrove_Canvas::parameterChanged (juce::RangedAudioParameter* parameter, float newValue)
{
    const auto parameterID = parameter->getParameterID();
    const auto normalised = juce::jmax (0.0f, juce::jmin (1.0f, parameter->convertTo0to1 (newValue)));

    // Independent tests: one parameter may be bound twice.
    if (parameterID == countAttachment.getParameterID())
    {
        countValue = normalised;
        repaint();
    }

    if (parameterID == anchorAttachment.getParameterID())
    {
        anchorValue = normalised;
        repaint();
    }

    if (parameterID == spareAttachment.getParameterID())
    {
        spareValue = normalised;
        repaint();
    }
}
} // namespace zentrove
