#include "tests/engine/processor_rendering.h"

#include <cmath>

namespace veilcast::testing
{
juce::Optional<juce::AudioPlayHead::PositionInfo> TempoPlayHead::getPosition() const
{
    if (report == Report::noPosition)
        return {};

    PositionInfo position;
    position.setIsPlaying (true);
    if (report == Report::tempo)
        position.setBpm (bpm);
    return position;
}

int numInputs (Layout layout)
{
    return layout == Layout::stereoToStereo ? 2 : 1;
}

int numOutputs (Layout layout)
{
    return layout == Layout::monoToMono ? 1 : 2;
}

void setParameter (ZentroveTemplateAudioProcessor& processor, const juce::String& parameterID, float realValue)
{
    auto* parameter = processor.getValueTreeState().getParameter (parameterID);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

void prepare (ZentroveTemplateAudioProcessor& processor, Layout layout, double sampleRate, int blockSize, bool reset)
{
    const auto channelSet = [] (int channels)
    {
        return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    };

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (channelSet (numInputs (layout)));
    buses.outputBuses.add (channelSet (numOutputs (layout)));
    const auto accepted = processor.setBusesLayout (buses);
    jassertquiet (accepted);

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    if (reset)
        processor.reset();
}

juce::AudioBuffer<float> impulse (ZentroveTemplateAudioProcessor& processor, int numSamples, bool impulseOnAllInputs)
{
    const auto channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();

    const auto impulses = impulseOnAllInputs ? processor.getTotalNumInputChannels() : 1;
    for (int channel = 0; channel < impulses; ++channel)
        buffer.setSample (channel, 0, 1.0f);
    return buffer;
}

void render (ZentroveTemplateAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

Echo echoAround (const juce::AudioBuffer<float>& buffer, int channel, double centre, int halfWidth)
{
    Echo echo;
    const auto middle = static_cast<int> (std::lround (centre));
    auto largest = -1.0f;

    for (auto i = juce::jmax (0, middle - halfWidth); i <= juce::jmin (buffer.getNumSamples() - 1, middle + halfWidth); ++i)
    {
        const auto sample = buffer.getSample (channel, i);
        echo.sum += static_cast<double> (sample);
        if (std::abs (sample) > largest)
        {
            largest = std::abs (sample);
            echo.peak = i;
        }
    }

    return echo;
}

float loudestOutside (const juce::AudioBuffer<float>& buffer, int channel, const std::vector<double>& centres, int halfWidth)
{
    std::vector<bool> inside (static_cast<size_t> (buffer.getNumSamples()), false);
    for (const auto centre : centres)
    {
        const auto middle = static_cast<int> (std::lround (centre));
        for (auto i = juce::jmax (0, middle - halfWidth); i <= juce::jmin (buffer.getNumSamples() - 1, middle + halfWidth); ++i)
            inside[static_cast<size_t> (i)] = true;
    }

    auto loudest = 0.0f;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (! inside[static_cast<size_t> (i)])
            loudest = juce::jmax (loudest, std::abs (buffer.getSample (channel, i)));
    return loudest;
}

std::vector<double> harmonicGaps (int bounceCount, bool down, double roundSeconds)
{
    std::vector<double> shares;
    auto total = 0.0;
    for (int b = 0; b < bounceCount; ++b)
    {
        shares.push_back (1.0 / (down ? b + 1 : bounceCount + 1 - b));
        total += shares.back();
    }

    for (auto& share : shares)
        share *= roundSeconds / total;
    return shares;
}
} // namespace veilcast::testing
