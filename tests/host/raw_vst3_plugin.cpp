/*
 * Drives the built module through its raw VST3 interfaces: the constructor takes component and
 * controller from the factory, initialises them and links their connection points, and the
 * destructor undoes the steps that were recorded. The interface pointers and the four flags are
 * the shared state; a step that fails returns early and leaves the later ones null or false, which
 * isOpen() reports. Callers check isOpen() first, because the other methods dereference the
 * pointers unchecked, and call startProcessing() before process(). Audio passes in the caller's
 * own buffers, and a parameter change in a small object that lives for one process call.
 */
#include "tests/host/raw_vst3_plugin.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace veilcast::host
{
using namespace Steinberg;

namespace
{
// Asks an object for another of its interfaces. queryInterface adds a reference on success, so the
// caller owns the result and gives it back with release(); a null object or a refusal yields null.
template <typename Interface>
Interface* queried (FUnknown* object, const TUID iid)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface (iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (result);
}

// Gives back one reference and clears the caller's pointer, so a second call does nothing. Null is
// accepted, which lets the destructor run after a constructor that stopped half-way.
template <typename Interface>
void release (Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}

// A block's parameter changes when there is one point of one parameter; it lives on the stack of
// the process call, so counting references does nothing. The SDK's interfaces end an object's
// life through release() rather than a virtual destructor, which the compiler warns about in any
// class that implements them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class OneParameterChange final : public Vst::IParameterChanges, public Vst::IParamValueQueue
{
public:
    explicit OneParameterChange (const ParameterPoint& changed) : point (changed) {}

    // Offers no further interface, whatever is asked for; the queue is reached through
    // getParameterData() alone.
    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getParameterCount() override { return 1; }
    // The object is the list and its single queue at once, so index 0 answers with the object
    // itself and every other index with null.
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index == 0 ? this : nullptr;
    }
    // The change is fixed before the call, so the plug-in can add neither a queue here nor a point
    // in addPoint(); both set the index to -1.
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32& index) override
    {
        index = -1;
        return nullptr;
    }

    Vst::ParamID PLUGIN_API getParameterId() override { return point.id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index != 0)
            return kInvalidArgument;
        sampleOffset = point.offset;
        value = point.value;
        return kResultTrue;
    }
    tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32& index) override
    {
        index = -1;
        return kResultFalse;
    }

private:
    ParameterPoint point;
};
#pragma GCC diagnostic pop
} // namespace

// Reads up to the terminating zero and copies the text, so the result does not depend on the
// plug-in's memory afterwards. The cast only changes the name of the 16-bit unit type.
juce::String textOf (const Vst::TChar* text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// The module is not stored here but must outlive this object: closing it may unload the code that
// the destructor still calls.
RawVst3Plugin::RawVst3Plugin (Vst3Module& module)
{
    if (module.factory == nullptr)
        return;

    // Only the first class of the audio effect category is tried. The loop stops there even when
    // its creation fails, so the component may still be null afterwards.
    for (int32 index = 0; index < module.factory->countClasses(); ++index)
    {
        PClassInfo info;
        if (module.factory->getClassInfo (index, &info) == kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            void* created = nullptr;
            if (module.factory->createInstance (info.cid, Vst::IComponent::iid, &created) == kResultOk)
                componentInterface = static_cast<Vst::IComponent*> (created);
            break;
        }
    }
    if (componentInterface == nullptr || componentInterface->initialize (nullptr) != kResultOk)
        return;
    // Set only after initialize() succeeded, because the destructor calls terminate() on the
    // strength of this flag.
    componentInitialised = true;

    TUID controllerId {};
    void* created = nullptr;
    // The component names the class of its controller, and the same factory creates it.
    if (componentInterface->getControllerClassId (controllerId) != kResultTrue
        || module.factory->createInstance (controllerId, Vst::IEditController::iid, &created) != kResultOk)
        return;
    controllerInterface = static_cast<Vst::IEditController*> (created);
    if (controllerInterface->initialize (nullptr) != kResultOk)
        return;
    controllerInitialised = true;

    // Each successful query holds a reference of its own, which the destructor releases separately
    // from the component and the controller.
    processorInterface = queried<Vst::IAudioProcessor> (componentInterface, Vst::IAudioProcessor::iid);
    componentConnection = queried<Vst::IConnectionPoint> (componentInterface, Vst::IConnectionPoint::iid);
    controllerConnection = queried<Vst::IConnectionPoint> (controllerInterface, Vst::IConnectionPoint::iid);
    // One connect() call tells one side about the other, so both are needed before messages can
    // pass in both directions.
    connected = componentConnection != nullptr && controllerConnection != nullptr
             && componentConnection->connect (controllerConnection) == kResultTrue
             && controllerConnection->connect (componentConnection) == kResultTrue;
}

// Works backwards through the set-up: processing stops before the component is deactivated, the
// two sides are disconnected before either is terminated, and the controller goes before the
// component.
RawVst3Plugin::~RawVst3Plugin()
{
    if (processing)
    {
        processorInterface->setProcessing (false);
        componentInterface->setActive (false);
    }
    if (connected)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    release (componentConnection);
    release (controllerConnection);
    release (processorInterface);
    if (controllerInitialised)
        controllerInterface->terminate();
    release (controllerInterface);
    if (componentInitialised)
        componentInterface->terminate();
    release (componentInterface);
}

bool RawVst3Plugin::isOpen() const
{
    // A connection implies that component and controller exist, since their connection points were
    // queried from them. The processor is tested on its own because the constructor does not check
    // that query.
    return connected && processorInterface != nullptr;
}

Vst::IComponent& RawVst3Plugin::component() const
{
    return *componentInterface;
}

Vst::IEditController& RawVst3Plugin::controller() const
{
    return *controllerInterface;
}

bool RawVst3Plugin::startProcessing (int32 maxSamplesPerBlock)
{
    Vst::ProcessSetup setup {};
    setup.processMode = Vst::kRealtime;
    setup.symbolicSampleSize = Vst::kSample32;
    setup.maxSamplesPerBlock = maxSamplesPerBlock;
    setup.sampleRate = sampleRate;

    // Buses and set-up are settled while the component is still inactive; activation comes last.
    // The chain stops at the first refusal and leaves the flag false. Once true, the flag makes
    // the destructor deactivate the component, even if setProcessing() below answers kResultFalse.
    processing = componentInterface->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultTrue
              && componentInterface->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultTrue
              && processorInterface->setupProcessing (setup) == kResultTrue
              && componentInterface->setActive (true) == kResultOk;
    // Hosts may go on when setProcessing is not implemented.
    return processing && processorInterface->setProcessing (true) != kResultFalse;
}

tresult RawVst3Plugin::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                                int start, int numSamples, std::optional<ParameterPoint> change)
{
    // The bus structure has only non-const channel pointers, hence the cast. Input and output
    // pointers both begin at the start sample, so the plug-in sees the block from index 0; both
    // buffers need two channels and at least start + numSamples samples.
    std::array<float*, 2> inputChannels { const_cast<float*> (input.getReadPointer (0, start)),
                                          const_cast<float*> (input.getReadPointer (1, start)) };
    std::array<float*, 2> outputChannels { output.getWritePointer (0, start), output.getWritePointer (1, start) };

    Vst::AudioBusBuffers inputBus;
    inputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputChannels.data();
    Vst::AudioBusBuffers outputBus;
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = outputChannels.data();

    Vst::ProcessContext context {};
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid
                  | Vst::ProcessContext::kProjectTimeMusicValid;
    context.sampleRate = sampleRate;
    context.tempo = beatsPerMinute;
    context.projectTimeSamples = start;
    context.continousTimeSamples = start;
    // Musical time counts quarter notes: at 48000 Hz and 120 beats per minute, a start of 24000 is
    // 0.5 seconds and gives 1.0.
    context.projectTimeMusic = static_cast<double> (start) / sampleRate * beatsPerMinute / 60.0;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.processContext = &context;

    // Declared outside the condition so that it outlives the process call, as data holds only a
    // pointer to it. Without a change that pointer stays null.
    std::optional<OneParameterChange> changes;
    if (change.has_value())
        data.inputParameterChanges = &changes.emplace (*change);
    return processorInterface->process (data);
}

Vst::ParamID RawVst3Plugin::parameterId (const juce::String& title) const
{
    // Titles must match exactly, case included, and the first match wins.
    for (int32 index = 0; index < controllerInterface->getParameterCount(); ++index)
    {
        Vst::ParameterInfo info {};
        if (controllerInterface->getParameterInfo (index, info) == kResultTrue
            && textOf (info.title) == title)
            return info.id;
    }
    ADD_FAILURE() << "the edit controller has no parameter titled " << title;
    return Vst::kNoParamId;
}

// Returns a copy of the stream's bytes, or an empty block when the component refuses to give its
// state.
juce::MemoryBlock RawVst3Plugin::state() const
{
    MemoryStream stream;
    if (componentInterface->getState (&stream) != kResultOk)
        return {};
    return { stream.getData(), static_cast<size_t> (stream.getSize()) };
}

tresult RawVst3Plugin::setState (const juce::MemoryBlock& block) const
{
    MemoryStream stream;
    int32 written = 0;
    stream.write (const_cast<void*> (block.getData()), static_cast<int32> (block.getSize()), &written);
    return componentInterface->setState (&stream);
}
} // namespace veilcast::host
