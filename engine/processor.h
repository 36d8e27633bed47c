/*
 * Declares the JUCE processor that makes up one instance of the plug-in: its parameters, presets,
 * preferences, saved state and the memory of its signal path. The parameter tree is at the centre:
 * the preset manager refers to it and the raw values point into it, so both are declared after it.
 * prepareToPlay obtains the buffers and sets preparedBlockSize only once all of them are in place,
 * so that field tells whether there is memory to process with.
 */
#pragma once

#include "engine/block_buffer.h"
#include "engine/bounce_engine.h"
#include "engine/parameter_smoother.h"
#include "engine/raw_parameter_values.h"
#include "presets/preference_manager.h"
#include "presets/preset_manager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class ZentroveTemplateAudioProcessor : public juce::AudioProcessor
{
public:
    ZentroveTemplateAudioProcessor();
    ~ZentroveTemplateAudioProcessor() override;

    const juce::String getName() const override;

    // Each call drops the old buffers first, so nothing held in them survives a change of sample
    // rate or block size.
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    // Keeps the buffers and the prepared size; it arms a jump in the smoothers and resets the
    // engine.
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    // Data that cannot be read as this plug-in's state leaves the parameters and the preset path
    // as they are.
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState& getValueTreeState();
    zentrove::PresetManager& getPresetManager();
    zentrove::PreferenceManager& getPreferenceManager();

    // Host tempo in beats per minute: written by the audio thread, read by the editor.
    std::atomic<float> currentBpm { 120.0f };

private:
    juce::AudioProcessorValueTreeState valueTreeState;
    // Holds a reference to the tree: declared after it, so destroyed before it.
    zentrove::PresetManager presetManager;
    zentrove::PreferenceManager preferenceManager;

    // The signal path: block buffers and control signals sized by prepareToPlay, run by processBlock.
    enum BlockSlot
    {
        // Indices into blockBuffers, each left channel directly followed by its right.
        // numBlockSlots must stay last, because its value, 8, is the size of the array.
        dryLeft,
        dryRight,
        sendLeft,
        sendRight,
        wetLeft,
        wetRight,
        outLeft,
        outRight,
        numBlockSlots
    };

    enum SmoothedParameter
    {
        // Indexes both parameterBuffers and parameterSmoothers. The numbers differ from those of
        // RawParameterValues::Parameter, where feedback is 5 and not 0, so one cannot stand in for
        // the other.
        feedbackGain,
        dampingAmount,
        spread,
        modulationFrequency,
        modulationDepth,
        stereoOffset,
        inputLevel,
        sendLevel,
        returnLevel,
        numSmoothedParameters
    };

    // Returns false as soon as one buffer cannot be had; those already obtained stay until
    // releaseBlockBuffers.
    bool allocateBlockBuffers (int maximumBlockSize);
    void releaseBlockBuffers();
    void processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    float publishHostTempo();
    void clearBouncesComingIntoUse (int bounceCount, int mode);
    void renderIntervals (int bounceCount, int mode, float timeSeconds, int numSamples);
    void renderPositions (int bounceCount, int numSamples);

    // Besides the pointers into the tree this holds the last finite values, which read updates, so
    // it cannot be const.
    zentrove::RawParameterValues rawValues;
    int activeBounceCount = 0;
    std::array<zentrove::BlockBuffer, numBlockSlots> blockBuffers;
    zentrove::BounceBlockBuffers intervalBuffers;
    zentrove::BounceBlockBuffers panBuffers;
    std::array<zentrove::BlockBuffer, numSmoothedParameters> parameterBuffers;
    // kMaximumBounces has to cover the top of the Bounces range, 32, for each bounce to have a
    // smoother.
    std::array<zentrove::ParameterSmoother, zentrove::kMaximumBounces> intervalSmoothers;
    std::array<zentrove::ParameterSmoother, numSmoothedParameters> parameterSmoothers;
    // Obtains memory of its own in two steps, allocateBlockBuffers and prepare, and both must
    // succeed.
    zentrove::BounceEngine bounceEngine;
    // The largest block the buffers hold; 0 before preparation or when memory could not be had.
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentroveTemplateAudioProcessor)
};
