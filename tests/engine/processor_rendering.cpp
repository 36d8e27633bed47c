/*
 * Drives a processor as a host would: it sets parameters, applies a bus layout, prepares, and then
 * processes a buffer block by block. Call prepare before impulse, since impulse sizes its buffer
 * from the channel counts that the layout sets; render then overwrites that buffer with the
 * output.
 */
#include "tests/engine/processor_rendering.h"

#include <cmath>

namespace veilcast::testing
{
juce::Optional<juce::AudioPlayHead::PositionInfo> TempoPlayHead::getPosition() const
{
    // Recorded before the early return, so that a play head without a position still notes it.
    denormalsFlushedWhenAsked = juce::FloatVectorOperations::areDenormalsDisabled();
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
    // The identifier must exist: this check runs in debug builds only, and the pointer is used
    // right after it.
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

    // Stores the values that getSampleRate and getBlockSize return; prepareToPlay does not store
    // them by itself.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    if (reset)
        processor.reset();
}

juce::AudioBuffer<float> impulse (ZentroveTemplateAudioProcessor& processor, int numSamples, bool impulseOnAllInputs)
{
    // Processing is in place, so mono to stereo needs two channels although only channel 0 is
    // input.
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
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and 488.
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

} // namespace veilcast::testing
