#pragma once

#include "tests/host/vst3_module.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <optional>

namespace veilcast::host
{
// One point of one parameter's automation, as the host hands it to the audio processor with a
// block: the normalised value from the sample at the offset within the block on.
struct ParameterPoint
{
    Steinberg::Vst::ParamID id;
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
};

// A text the plug-in hands over in VST3's UTF-16 form (a title, a program name).
juce::String textOf (const Steinberg::Vst::TChar* text);

// The built plug-in as a host without JUCE's hosting sees it: its component, audio processor
// and edit controller, created from the module's factory, initialised and connected to each
// other, and driven only through the raw VST3 interfaces.
class RawVst3Plugin
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr double beatsPerMinute = 120.0;

    explicit RawVst3Plugin (Vst3Module& module);
    ~RawVst3Plugin();

    RawVst3Plugin (const RawVst3Plugin&) = delete;
    RawVst3Plugin& operator= (const RawVst3Plugin&) = delete;

    // False when the module lacks one of the interfaces or refused to initialise or connect.
    bool isOpen() const;

    Steinberg::Vst::IComponent& component() const;
    Steinberg::Vst::IEditController& controller() const;

    // Activates the stereo buses, announces the largest block as given (however odd), and
    // starts processing at the fixed rate; false when the plug-in refuses a step.
    bool startProcessing (Steinberg::int32 maxSamplesPerBlock);

    // One process call over samples [start, start + numSamples) of two-channel buffers, with the
    // parameter change if one is given; the transport plays at the fixed tempo and stands at the
    // block's first sample.
    Steinberg::tresult process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                                int start, int numSamples, std::optional<ParameterPoint> change = std::nullopt);

    // The ID of the parameter the edit controller shows with this title; fails the calling test
    // and answers an ID no parameter has when there is none.
    Steinberg::Vst::ParamID parameterId (const juce::String& title) const;

    juce::MemoryBlock state() const;
    Steinberg::tresult setState (const juce::MemoryBlock& block) const;

private:
    Steinberg::Vst::IComponent* componentInterface = nullptr;
    Steinberg::Vst::IAudioProcessor* processorInterface = nullptr;
    Steinberg::Vst::IEditController* controllerInterface = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    bool componentInitialised = false;
    bool controllerInitialised = false;
    bool connected = false;
    bool processing = false;
};
} // namespace veilcast::host
