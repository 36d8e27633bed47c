#include "tests/host/raw_vst3_plugin.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
using namespace Steinberg;
using veilcast::host::RawVst3Plugin;
using veilcast::host::Vst3Module;

// JUCE's wrapper ends a component state with its own data (the bypass switch): a zero word, the
// data as a value tree, the data's size in a little-endian word and then this identifier.
const char* const trailerIdentifier = "JUCEPrivateData";
constexpr size_t identifierLength = 15;
constexpr size_t wordLength = sizeof (std::uint64_t);

juce::MemoryBlock pluginPart (double feedback)
{
    juce::XmlElement state ("Zentrove");
    state.setAttribute ("presetPath", "/presets/Trailer.zt");
    auto* parameter = state.createNewChildElement ("Parameters")->createNewChildElement ("PARAM");
    parameter->setAttribute ("id", "Feedback");
    parameter->setAttribute ("value", feedback);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

juce::MemoryBlock privateData (bool bypassed)
{
    juce::ValueTree data (trailerIdentifier);
    data.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    data.writeToStream (out);
    return out.getMemoryBlock();
}

// The size word is given as a function of the private data's true size and the whole state's.
using SizeWord = std::uint64_t (*) (std::uint64_t privateSize, std::uint64_t stateSize);

juce::MemoryBlock stateWithTrailer (const juce::MemoryBlock& plugin, bool bypassed, SizeWord sizeWord)
{
    const auto data = privateData (bypassed);
    const auto stateSize = plugin.getSize() + 2 * wordLength + data.getSize() + identifierLength;

    juce::MemoryOutputStream out;
    out.write (plugin.getData(), plugin.getSize());
    out.writeInt64 (0);
    out.write (data.getData(), data.getSize());
    out.writeInt64 (static_cast<juce::int64> (sizeWord (data.getSize(), stateSize)));
    out.write (trailerIdentifier, identifierLength);
    EXPECT_EQ (out.getDataSize(), stateSize);
    return out.getMemoryBlock();
}

std::uint64_t trueSize (std::uint64_t privateSize, std::uint64_t)
{
    return privateSize;
}

std::optional<double> savedFeedback (const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    if (xml == nullptr)
        return std::nullopt;
    if (const auto* parameters = xml->getChildByName ("Parameters"))
        for (const auto* parameter : parameters->getChildIterator())
            if (parameter->getStringAttribute ("id") == "Feedback")
                return parameter->getDoubleAttribute ("value");
    return std::nullopt;
}

// The bypass switch in the trailer of a state the plug-in saved.
std::optional<bool> savedBypass (const juce::MemoryBlock& state)
{
    const auto* bytes = static_cast<const char*> (state.getData());
    const auto size = state.getSize();
    if (size < identifierLength + wordLength || std::memcmp (bytes + size - identifierLength, trailerIdentifier, identifierLength) != 0)
        return std::nullopt;

    std::uint64_t dataSize = 0;
    std::memcpy (&dataSize, bytes + size - identifierLength - wordLength, wordLength);
    if (dataSize > size - identifierLength - wordLength)
        return std::nullopt;

    const auto data = juce::ValueTree::readFromData (bytes + size - identifierLength - wordLength - dataSize, dataSize);
    if (! data.hasProperty ("Bypass"))
        return std::nullopt;
    return static_cast<bool> (data.getProperty ("Bypass"));
}

struct TrailerCase
{
    const char* name;
    juce::MemoryBlock state;
    double feedbackAfter;
    bool bypassedAfter;
};

// A state whose trailer claims more bytes than the state holds is read as a state without JUCE's
// data: the plug-in takes its own part, the bypass switch stays as it was, and nothing outside
// the state is read. A well-formed trailer still sets the switch.
TEST (HostedPrivateDataTrailer, ASizeBeyondTheStateLoadsThePluginsPartAlone)
{
    Vst3Module module;
    RawVst3Plugin plugin (module);
    ASSERT_TRUE (plugin.isOpen());

    const auto part = pluginPart (10.0);
    const auto beforeState = stateWithTrailer (pluginPart (90.0), false, trueSize);

    const TrailerCase cases[] = {
        { "well formed", stateWithTrailer (part, true, trueSize), 10.0, true },
        { "the whole state's size",
          stateWithTrailer (part, true, [] (std::uint64_t, std::uint64_t stateSize) { return stateSize; }), 10.0, false },
        { "more than the state",
          stateWithTrailer (part, true, [] (std::uint64_t, std::uint64_t stateSize) { return stateSize + 4096; }), 10.0, false },
        { "one byte more than there is",
          stateWithTrailer (part, true, [] (std::uint64_t, std::uint64_t stateSize) { return stateSize - identifierLength - 2 * wordLength + 1; }), 10.0, false },
        { "all bits set",
          stateWithTrailer (part, true, [] (std::uint64_t, std::uint64_t) { return std::numeric_limits<std::uint64_t>::max(); }), 10.0, false },
        { "the largest signed size",
          stateWithTrailer (part, true, [] (std::uint64_t, std::uint64_t) { return std::uint64_t { 0x7fffffffffffffff }; }), 10.0, false },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        ASSERT_EQ (plugin.setState (beforeState), kResultOk);
        ASSERT_EQ (savedFeedback (plugin.state()), 90.0);
        ASSERT_EQ (savedBypass (plugin.state()), false);

        EXPECT_EQ (plugin.setState (example.state), kResultOk);
        const auto after = plugin.state();
        EXPECT_EQ (savedFeedback (after), example.feedbackAfter);
        EXPECT_EQ (savedBypass (after), example.bypassedAfter);
    }
}

// States no longer than a trailer: the identifier alone after a size word, with no room for the
// zero word or any data, changes nothing.
TEST (HostedPrivateDataTrailer, AStateThatIsOnlyATrailerChangesNothing)
{
    Vst3Module module;
    RawVst3Plugin plugin (module);
    ASSERT_TRUE (plugin.isOpen());
    const auto beforeState = stateWithTrailer (pluginPart (90.0), false, trueSize);

    const std::uint64_t sizeWords[] = { 0, 1, identifierLength + wordLength, std::numeric_limits<std::uint64_t>::max() };
    for (const auto sizeWord : sizeWords)
    {
        SCOPED_TRACE (sizeWord);
        ASSERT_EQ (plugin.setState (beforeState), kResultOk);

        juce::MemoryOutputStream out;
        out.writeInt64 (static_cast<juce::int64> (sizeWord));
        out.write (trailerIdentifier, identifierLength);
        plugin.setState (out.getMemoryBlock());

        const auto after = plugin.state();
        EXPECT_EQ (savedFeedback (after), 90.0);
        EXPECT_EQ (savedBypass (after), false);
    }
}
} // namespace
