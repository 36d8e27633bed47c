/*
 * Checks that number text with an overlong exponent is cut down before it is read, and that the
 * value read is still the infinity or zero the full text stands for. The first tests call
 * withBoundedExponents directly, looking at the text and then at the double JUCE reads from it.
 * The later ones send such text through a host state and through the settings file, the stored
 * forms in which it can come back to the plugin.
 */
#include "presets/number_text.h"
#include "presets/preference_manager.h"
#include "tests/presets/preset_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace veilcast::testing;

TEST (NumberTextTest, OnlyExponentsOfMoreThanNineDigitsAreBounded)
{
    // Leading zeros do not count as digits: 0000000000012 is only 12 and stays, while
    // 00012345678901 has eleven digits after its zeros and becomes 999999999. The exponent also
    // needs a number in front of it, so "2.E+" is bounded but "e" and "x.e" are left as they are.
    const struct
    {
        const char* text;
        const char* bounded;
    } cases[] = {
        { "0.5", "0.5" },
        { "1e5", "1e5" },
        { "1e123456789", "1e123456789" },
        { "1e0000000000012", "1e0000000000012" },
        { "30.00001e380190734863", "30.00001e999999999" },
        { "2.E+12345678901", "2.E+999999999" },
        { "7e-00012345678901 rest", "7e-999999999 rest" },
        { "e12345678901", "e12345678901" },
        { "x.e12345678901", "x.e12345678901" },
        { "", "" },
    };

    for (const auto& example : cases)
        EXPECT_EQ (zentrove::withBoundedExponents (example.text), example.bounded) << example.text;
}

TEST (NumberTextTest, ABoundedExponentReadsAsTheInfinityOrZeroItStandsFor)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ (zentrove::withBoundedExponents ("30.00001e380190734863").getDoubleValue(), infinity);
    // The bounded -4e+999999999 is still far beyond the largest double, about 1.8e308, so the
    // shorter exponent gives the same result.
    EXPECT_EQ (zentrove::withBoundedExponents ("-4e+99999999999").getDoubleValue(), -infinity);
    EXPECT_EQ (zentrove::withBoundedExponents ("4e-99999999999").getDoubleValue(), 0.0);
}

juce::MemoryBlock stateWithDepth (const juce::String& value)
{
    juce::XmlElement root ("Zentrove");
    root.setAttribute ("presetPath", "/presets/Hand.zt");
    auto* parameters = root.createNewChildElement ("Parameters");
    auto* depth = parameters->createNewChildElement ("PARAM");
    depth->setAttribute ("id", "Depth");
    depth->setAttribute ("value", value);

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (root, state);
    return state;
}

// Restored the way a host hands a state back; the sanitizer build stops on the overflow.
TEST (NumberTextTest, AHostStateWithAHugeExponentRestoresAsTheInfinityOrZeroItStandsFor)
{
    TemporaryHome home;
    const struct
    {
        const char* hugeExponent;
        const char* sameValue;
    } cases[] = {
        { "30.00001e380190734863", "inf" },
        { "30.00001e-380190734863", "0" },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.hugeExponent);
        ZentroveTemplateAudioProcessor huge, plain;
        // Both start at 50, so two restores that did nothing would agree with each other but fail
        // the check against 50 below.
        setRealValue (huge, "Depth", 50.0f);
        setRealValue (plain, "Depth", 50.0f);

        const auto hugeState = stateWithDepth (example.hugeExponent);
        const auto plainState = stateWithDepth (example.sameValue);
        huge.setStateInformation (hugeState.getData(), static_cast<int> (hugeState.getSize()));
        plain.setStateInformation (plainState.getData(), static_cast<int> (plainState.getSize()));

        EXPECT_EQ (realValue (huge, "Depth"), realValue (plain, "Depth"));
        EXPECT_NE (realValue (huge, "Depth"), 50.0f);
    }
}

TEST (NumberTextTest, AStoredPreferenceWithAHugeExponentReadsAsInfinity)
{
    TemporaryHome home;
    writeFile (home.folder.getChildFile ("Zentrove/Veilcast v2/Veilcast v2.settings"),
               "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"EditorScale\" val=\"1e99999999999\"/></PROPERTIES>");
    zentrove::PreferenceManager preferences;
    // The stored value wins over the fallback of 1.0; only a name the file lacks gives its
    // fallback back.
    EXPECT_EQ (preferences.getPreference ("EditorScale", 1.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ (preferences.getPreference ("Absent", 1.25), 1.25);
}
} // namespace
