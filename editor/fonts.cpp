#include "editor/fonts.h"

#include "editor/embedded_typeface.h"

#include <BinaryData.h>

namespace zentrove::Fonts
{
namespace
{
    // Runs during static initialisation, in any order with JUCE's own static data.
    juce::Typeface::Ptr createEmbeddedTypeface()
    {
        return new EmbeddedTypeface (BinaryData::InterRegular_otf, static_cast<size_t> (BinaryData::InterRegular_otfSize));
    }
} // namespace

// Defined in one file and in this order, so each font is built after the one it is cut from.
const juce::Font DINosaur { createEmbeddedTypeface() };
const juce::Font bigger { DINosaur.withPointHeight (12.0f) };
const juce::Font label { DINosaur.withPointHeight (10.0f) };
const juce::Font toggle { DINosaur.withPointHeight (13.0f) };
const juce::Font title { DINosaur.withPointHeight (13.0f) };
const juce::Font time { DINosaur.withPointHeight (14.0f) };
const juce::Font group { DINosaur.withPointHeight (16.0f) };
} // namespace zentrove::Fonts
