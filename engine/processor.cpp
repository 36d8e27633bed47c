/*
 * Sets up the plug-in's parameters and answers the host's questions about buses, MIDI, programs
 * and tail. The constructor fills one parameter tree, which the preset manager also works on, so
 * host automation, saved state and presets all act on the same values. The accessors near the end
 * lend out that tree and the two managers by reference. The host gets its instance from the
 * factory function at the bottom.
 */
#include "engine/processor.h"

#include "common/constants.h"
#include "editor/plugin_editor.h"
#include "engine/parameters.h"

// The tree gets no undo manager, so parameter changes are not recorded for undo.
ZentroveTemplateAudioProcessor::ZentroveTemplateAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr),
      presetManager (valueTreeState)
{
    using namespace zentrove;

    // The order of these calls fixes the host's parameter indices.
    valueTreeState.createAndAddParameter (createIntegerParameter (kParameter_Bounces, "Bounces", { 1, 32 }, 12, ParameterUnit::Text));
    // Numerator over denominator is a fraction of a whole note: the default 8/8 is one whole note,
    // 3/8 a dotted quarter.
    valueTreeState.createAndAddParameter (createIntegerParameter (kParameter_TimeN, "Time Numerator", { 1, 16 }, 8, ParameterUnit::Text));
    valueTreeState.createAndAddParameter (createIntegerParameter (kParameter_TimeD, "Time Denominator", { 1, 16 }, 8, ParameterUnit::Text));
    // A choice's raw value is its index, so the default 1 is "Down". Saved presets and the factory
    // table (modeUp is 0, fadeRound is 1) store that index; reordering the names would change what
    // they mean.
    valueTreeState.createAndAddParameter (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { kParameter_Mode, 0 }, "Mode", juce::StringArray { "Up", "Down" }, 1));
    valueTreeState.createAndAddParameter (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { kParameter_Fade, 0 }, "Fade", juce::StringArray { "Bounce", "Round" }, 0));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Feedback, "Feedback", { 0.0f, 100.0f }, 50.0f, ParameterUnit::Percent, ParameterMapping::Linear));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Damping, "Damping", { -100.0f, 100.0f }, 0.0f, ParameterUnit::BipolarPercent, ParameterMapping::Linear));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Spread, "Spread", { -100.0f, 100.0f }, 0.0f, ParameterUnit::BipolarPercent, ParameterMapping::Linear));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Frequency, "Frequency", { 0.25f, 10.0f }, 2.5f, ParameterUnit::Hz, ParameterMapping::Quadratic));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Depth, "Depth", { 0.0f, 100.0f }, 0.0f, ParameterUnit::Percent, ParameterMapping::Linear));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Stereo, "Stereo", { 0.0f, 100.0f }, 0.0f, ParameterUnit::Percent, ParameterMapping::Quadratic));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Input, "Input", { 0.0f, 100.0f }, 100.0f, ParameterUnit::Percent, ParameterMapping::Quadratic));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Send, "Send", { 0.0f, 100.0f }, 100.0f, ParameterUnit::Percent, ParameterMapping::Quadratic));
    valueTreeState.createAndAddParameter (createContinuousParameter (kParameter_Return, "Return", { 0.0f, 100.0f }, 50.0f, ParameterUnit::Percent, ParameterMapping::Quadratic));

    // JUCE requires every parameter to exist before the tree is given its state, once.
    valueTreeState.state = juce::ValueTree (juce::Identifier ("Parameters"));

    // Must follow every createAndAddParameter call, since the lookup finds parameters by their ID
    // in the tree.
    rawValues = RawParameterValues::lookUp (valueTreeState);
}

const juce::String ZentroveTemplateAudioProcessor::getName() const
{
    return zentrove::kProductName;
}

void ZentroveTemplateAudioProcessor::releaseResources()
{
}

// A fixed five minutes whatever the feedback setting; hosts may use it to decide how long to keep
// processing after the input ends.
double ZentroveTemplateAudioProcessor::getTailLengthSeconds() const
{
    return 300.0;
}

bool ZentroveTemplateAudioProcessor::acceptsMidi() const
{
    return false;
}

bool ZentroveTemplateAudioProcessor::producesMidi() const
{
    return false;
}

bool ZentroveTemplateAudioProcessor::isMidiEffect() const
{
    return false;
}

// The caller takes ownership of the editor, which keeps a reference to this processor.
juce::AudioProcessorEditor* ZentroveTemplateAudioProcessor::createEditor()
{
    return new ZentroveTemplateAudioProcessorEditor (*this);
}

bool ZentroveTemplateAudioProcessor::hasEditor() const
{
    return true;
}

// JUCE asks for at least one program even where programs are not used, as some hosts cope badly
// with zero. Sounds are switched through the preset manager instead.
int ZentroveTemplateAudioProcessor::getNumPrograms()
{
    return 1;
}

int ZentroveTemplateAudioProcessor::getCurrentProgram()
{
    return 0;
}

// Index 0 is the only program, so there is nothing to switch.
void ZentroveTemplateAudioProcessor::setCurrentProgram (int)
{
}

const juce::String ZentroveTemplateAudioProcessor::getProgramName (int)
{
    // Hosts list the one program by this name; a nameless program fails VST3 conformance checks.
    return "Default";
}

void ZentroveTemplateAudioProcessor::changeProgramName (int, const juce::String&)
{
}

// Mono may widen to stereo, but stereo in with mono out matches none of the three pairs and is
// refused, as is a disabled main bus.
bool ZentroveTemplateAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    return (input == mono && output == mono)
        || (input == mono && output == stereo)
        || (input == stereo && output == stereo);
}

juce::AudioProcessorValueTreeState& ZentroveTemplateAudioProcessor::getValueTreeState()
{
    return valueTreeState;
}

zentrove::PresetManager& ZentroveTemplateAudioProcessor::getPresetManager()
{
    return presetManager;
}

// For the message thread only, as the manager may read and write files.
zentrove::PreferenceManager& ZentroveTemplateAudioProcessor::getPreferenceManager()
{
    return preferenceManager;
}

// JUCE's plug-in wrappers call this to create each instance, and the caller owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZentroveTemplateAudioProcessor();
}
