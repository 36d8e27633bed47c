#pragma once

#include "engine/processor.h"
#include "tests/support/echo_measurement.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

namespace veilcast::testing
{
// A transport that reports a tempo, a position without a tempo, or no position at all.
class TempoPlayHead : public juce::AudioPlayHead
{
public:
    enum class Report
    {
        tempo,
        positionWithoutTempo,
        noPosition
    };

    explicit TempoPlayHead (double beatsPerMinute) : bpm (beatsPerMinute) {}
    explicit TempoPlayHead (Report whatToReport) : report (whatToReport) {}

    juce::Optional<PositionInfo> getPosition() const override;

    double bpm = 120.0;
    Report report = Report::tempo;
    // Whether denormals were flushed to zero when the processor last asked for the position.
    mutable bool denormalsFlushedWhenAsked = false;
};

enum class Layout
{
    monoToMono,
    monoToStereo,
    stereoToStereo
};

int numInputs (Layout layout);
int numOutputs (Layout layout);

// Sets a parameter by its real value the way a host does: normalised, then mapped back.
void setParameter (ZentroveTemplateAudioProcessor& processor, const juce::String& parameterID, float realValue);

// Gives the processor the layout, prepares it for blockSize and optionally resets it.
void prepare (ZentroveTemplateAudioProcessor& processor, Layout layout, double sampleRate, int blockSize, bool reset = true);

// A buffer of the processor's channel count, silent but for the given impulses on channel 0
// and, when impulseOnAllInputs is set, on every input channel.
juce::AudioBuffer<float> impulse (ZentroveTemplateAudioProcessor& processor, int numSamples, bool impulseOnAllInputs = true);

// Processes the buffer in place in host blocks of blockSize samples.
void render (ZentroveTemplateAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize);
} // namespace veilcast::testing
