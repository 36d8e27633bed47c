# JUCE 7.0.5's VST3 wrapper has faults a host can reach. The build compiles the wrapper from
# mended copies of two installed files, written into the build tree at configure time; JUCE's own
# files stay untouched and nothing of JUCE is kept in this repository. Each mend names a text that
# must occur exactly once in the installed file and the text that takes its place, so that a
# different JUCE stops the configure instead of being mended blindly.
#
# The wrapper includes its header as <juce_audio_processors/format_types/juce_VST3Common.h>, so an
# include folder ahead of JUCE's module path takes its place. The header includes nothing itself,
# and in the plug-in no other source includes it (JUCE's VST3 hosting, which also does, is off).
# The wrapper itself is compiled through juce_audio_plugin_client_VST3.cpp, which does nothing but
# include it; JUCE's interface target for the VST3 client lists that file, and is made to list the
# mended wrapper instead.

# --- juce_VST3Common.h -------------------------------------------------------------------------

# Each input bus's channel mapping (which owns a std::vector) is copied by value on every process
# call, so the wrapper allocates and frees on the audio thread before processBlock runs. Later
# JUCE versions take the mapping by reference.
set(veilcast_mapping_by_reference_faulty [==[const auto mapping = map[busIndex];]==])
set(veilcast_mapping_by_reference_mended [==[const auto& mapping = map[busIndex];]==])

# --- juce_VST3_Wrapper.cpp ---------------------------------------------------------------------

# The mended copy lives in the build tree, where the wrapper's includes relative to its own folder
# lead nowhere; they name the same files from JUCE's module path instead.
set(veilcast_module_relative_includes_faulty [==[
#include "../utility/juce_CheckSettingMacros.h"
#include "../utility/juce_IncludeSystemHeaders.h"
#include "../utility/juce_IncludeModuleHeaders.h"
#include "../utility/juce_WindowsHooks.h"
#include "../utility/juce_LinuxMessageThread.h"]==])
set(veilcast_module_relative_includes_mended [==[
#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_plugin_client/utility/juce_WindowsHooks.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>]==])

# setupProcessing prepares the buffers for the largest block the host announces, even when that
# is zero or less; the next block then overruns buffers that hold nothing. Such an announcement
# keeps the size the plug-in is prepared for, as setActive already does.
set(veilcast_positive_block_size_faulty [==[
        processSetup = newSetup;
]==])
set(veilcast_positive_block_size_mended [==[
        processSetup = newSetup;

        // No largest block (zero or less) leaves the size the plug-in is prepared for.
        if (processSetup.maxSamplesPerBlock <= 0)
            processSetup.maxSamplesPerBlock = getPluginInstance().getBlockSize() > 0 ? getPluginInstance().getBlockSize() : 1024;
]==])

# A block longer than the announced largest block overruns the buffers prepared for it. The
# wrapper keeps the prepared length and, off the audio thread, room to describe a piece of a block.
set(veilcast_prepared_block_size_faulty [==[
        bufferMapper.prepare (bufferSize);
]==])
set(veilcast_prepared_block_size_mended [==[
        bufferMapper.prepare (bufferSize);

        preparedBlockSize = jmax (1, bufferSize);
        inputPieces.prepare (bufferMapper.getInputMap());
        outputPieces.prepare (bufferMapper.getOutputMap());
]==])

set(veilcast_block_pieces_storage_faulty [==[
    ClientBufferMapper bufferMapper;
]==])
set(veilcast_block_pieces_storage_mended [==[
    ClientBufferMapper bufferMapper;

    int preparedBlockSize = 1;
    LaterBuses inputPieces, outputPieces;
]==])

set(veilcast_process_in_pieces_faulty [==[
            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);
            else if (processSetup.symbolicSampleSize == Vst::kSample64) processAudio<double> (data);]==])
set(veilcast_process_in_pieces_mended [==[
            if      (processSetup.symbolicSampleSize == Vst::kSample32) processInPieces<float>  (data);
            else if (processSetup.symbolicSampleSize == Vst::kSample64) processInPieces<double> (data);]==])

set(veilcast_process_in_pieces_code_faulty [==[
    //==============================================================================
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override]==])
set(veilcast_process_in_pieces_code_mended [==[
    //==============================================================================
   #if JucePlugin_WantsMidiInput || JucePlugin_ProducesMidiOutput
    #error "A block longer than announced is split into pieces without its MIDI events"
   #endif

    /*  A host's buses seen from a later sample on: the same buses and channels, each channel
        starting that many samples later. Its lists are sized from the plug-in's buses off the
        audio thread, so that describing a piece of a block allocates nothing.
    */
    class LaterBuses
    {
    public:
        void prepare (const std::vector<DynamicChannelMapping>& map)
        {
            buses.assign (map.size(), {});
            firstChannels.clear();
            channelCounts.clear();
            size_t numChannels = 0;

            for (const auto& mapping : map)
            {
                firstChannels.push_back (numChannels);
                channelCounts.push_back (mapping.size());
                numChannels += mapping.size();
            }

            channels32.assign (numChannels, nullptr);
            channels64.assign (numChannels, nullptr);
        }

        // False when the host sends more buses, or more channels on a bus, than the plug-in has.
        bool canHold (const Vst::AudioBusBuffers* hostBuses, int numBuses) const
        {
            if ((size_t) numBuses > buses.size())
                return false;

            for (size_t i = 0; i < (size_t) numBuses; ++i)
                if (hostBuses[i].numChannels < 0 || (size_t) hostBuses[i].numChannels > channelCounts[i])
                    return false;

            return true;
        }

        template <typename FloatType>
        Vst::AudioBusBuffers* from (Vst::AudioBusBuffers* hostBuses, int numBuses, Steinberg::int32 firstSample)
        {
            for (size_t i = 0; i < (size_t) numBuses; ++i)
            {
                buses[i] = hostBuses[i];

                if (auto** hostChannels = getAudioBusPointer (detail::Tag<FloatType>{}, hostBuses[i]))
                {
                    auto** channels = getChannels (detail::Tag<FloatType>{}) + firstChannels[i];

                    for (Steinberg::int32 channel = 0; channel < hostBuses[i].numChannels; ++channel)
                        channels[channel] = hostChannels[channel] != nullptr ? hostChannels[channel] + firstSample : nullptr;

                    getAudioBusPointer (detail::Tag<FloatType>{}, buses[i]) = channels;
                }
            }

            return buses.data();
        }

    private:
        Vst::Sample32** getChannels (detail::Tag<float>)  { return channels32.data(); }
        Vst::Sample64** getChannels (detail::Tag<double>) { return channels64.data(); }

        std::vector<Vst::AudioBusBuffers> buses;
        std::vector<size_t> firstChannels, channelCounts;
        std::vector<Vst::Sample32*> channels32;
        std::vector<Vst::Sample64*> channels64;
    };

    /*  Some hosts send blocks longer than the largest they announced in setupProcessing. Such a
        block is processed in pieces of the prepared length, each through the host's own channels
        from the piece's first sample on, with the transport moved on to the piece's start: as if
        the host had split the block. The block's parameter changes take effect at its start, as
        in every block; the system time, the bar start and the loop stay as the host gave them.
    */
    template <typename FloatType>
    void processInPieces (Vst::ProcessData& data)
    {
        // A negative count holds no samples.
        if (data.numSamples < 0)
            return;

        if (data.numSamples <= preparedBlockSize)
        {
            processAudio<FloatType> (data);
            return;
        }

        const auto numInputs  = countHostBuses<FloatType> (data.inputs,  data.numInputs);
        const auto numOutputs = countHostBuses<FloatType> (data.outputs, data.numOutputs);

        if (! inputPieces.canHold (data.inputs, numInputs) || ! outputPieces.canHold (data.outputs, numOutputs))
        {
            // Buses the plug-in does not have cannot be processed at any length.
            clearOutputs<FloatType> (data.outputs, numOutputs, data.numSamples);
            return;
        }

        const auto blockContext = processContext;
        auto piece = data;
        piece.numInputs = numInputs;
        piece.numOutputs = numOutputs;

        for (Steinberg::int32 start = 0; start < data.numSamples; start += preparedBlockSize)
        {
            piece.numSamples = jmin (preparedBlockSize, data.numSamples - start);
            piece.inputs  = inputPieces .from<FloatType> (data.inputs,  numInputs,  start);
            piece.outputs = outputPieces.from<FloatType> (data.outputs, numOutputs, start);

            if (data.processContext != nullptr)
                processContext = movedOn (blockContext, start, processSetup.sampleRate);

            processAudio<FloatType> (piece);
        }
    }

    template <typename FloatType>
    static int countHostBuses (Vst::AudioBusBuffers* buses, Steinberg::int32 numBuses)
    {
        return buses != nullptr && numBuses > 0 ? countValidBuses<FloatType> (buses, numBuses) : 0;
    }

    template <typename FloatType>
    static void clearOutputs (Vst::AudioBusBuffers* buses, int numBuses, Steinberg::int32 numSamples)
    {
        for (int bus = 0; bus < numBuses; ++bus)
            if (auto** channels = getAudioBusPointer (detail::Tag<FloatType>{}, buses[bus]))
                for (Steinberg::int32 channel = 0; channel < buses[bus].numChannels; ++channel)
                    if (channels[channel] != nullptr)
                        FloatVectorOperations::clear (channels[channel], (int) numSamples);
    }

    // The host's positions wrap rather than overflow: they are the host's to keep sane.
    static Vst::ProcessContext movedOn (Vst::ProcessContext context, Steinberg::int32 offset, double sampleRate)
    {
        const auto later = [offset] (Steinberg::int64 position)
        {
            return (Steinberg::int64) ((Steinberg::uint64) position + (Steinberg::uint64) offset);
        };

        context.projectTimeSamples = later (context.projectTimeSamples);
        context.continousTimeSamples = later (context.continousTimeSamples);

        if (sampleRate > 0.0
            && (context.state & Vst::ProcessContext::kProjectTimeMusicValid) != 0
            && (context.state & Vst::ProcessContext::kTempoValid) != 0)
            context.projectTimeMusic += (double) offset / sampleRate * context.tempo / 60.0;

        return context;
    }

    //==============================================================================
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override]==])

# A component state that ends in JUCE's private-data trailer gives the trailer's size in a word
# just before the trailer's identifier. A size that leaves no room for the trailer within the
# state moves the read before the state's start (and a state that is only a size word and the
# identifier leaves a size below zero for the plug-in's part). Such a trailer is taken as none:
# the whole state goes to the plug-in.
set(veilcast_private_data_size_faulty [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);]==])
set(veilcast_private_data_size_mended [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // The trailer is a zero word, the data, its size and the identifier, all within the state.
                const auto trailerOverhead = (uint64) jucePrivDataIdentifierSize + 2 * sizeof (uint64);

                if (size >= trailerOverhead && privateDataSize <= size - trailerOverhead)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }]==])

# veilcast_mend_juce_file(<file under JUCE's modules> <out: the mended copy> <mend>...)
# Writes the installed file with each <mend>'s text <mend>_faulty replaced by <mend>_mended under
# <build>/juce-patched/, at the same path below it. Stops the configure when a faulty text is not
# in the installed file exactly once.
function(veilcast_mend_juce_file relative_path out_copy)
    set(installed "${JUCE_MODULES_DIR}/${relative_path}")
    if(NOT EXISTS "${installed}")
        message(FATAL_ERROR "JUCE's VST3 wrapper file is missing: ${installed}")
    endif()

    # file(READ) drops the carriage returns of JUCE's CRLF files; they are put back, and the
    # installed file must come back byte for byte from what was read, so that nothing but the
    # mends differs in the copy.
    file(READ "${installed}" original)
    file(READ "${installed}" first_bytes LIMIT 4096 HEX)
    set(line_end "\n")
    if(first_bytes MATCHES "0d0a")
        string(ASCII 13 carriage_return)
        set(line_end "${carriage_return}\n")
    endif()
    string(REPLACE "\n" "${line_end}" restored "${original}")
    string(LENGTH "${restored}" restored_size)
    file(SIZE "${installed}" installed_size)
    if(NOT restored_size EQUAL installed_size)
        message(FATAL_ERROR "${installed} does not read back as it is stored (mixed line ends?); the mends cannot be applied to it")
    endif()

    set(mended "${original}")
    foreach(mend IN LISTS ARGN)
        set(faulty "${${mend}_faulty}")
        string(FIND "${original}" "${faulty}" first)
        string(FIND "${original}" "${faulty}" last REVERSE)
        if(first EQUAL -1 OR NOT first EQUAL last)
            if(first EQUAL -1)
                set(found "not found")
            else()
                set(found "found more than once")
            endif()
            message(FATAL_ERROR
                "The VST3 wrapper mend '${mend}' expects this text exactly once in ${installed}, but it is "
                "${found}:\n${faulty}\nThis is not the JUCE 7.0.5 the mend was made for: check whether this "
                "JUCE still has the fault described in cmake/juce_vst3_wrapper_patch.cmake, and adapt or "
                "drop the mend.")
        endif()
        string(REPLACE "${faulty}" "${${mend}_mended}" mended "${mended}")
    endforeach()
    string(REPLACE "\n" "${line_end}" mended "${mended}")

    set(output "${CMAKE_BINARY_DIR}/juce-patched/${relative_path}")
    # Only a changed result is written, so that a reconfigure does not rebuild the wrapper.
    set(previous "")
    if(EXISTS "${output}")
        file(READ "${output}" previous HEX)
    endif()
    string(HEX "${mended}" mended_hex)
    if(NOT previous STREQUAL mended_hex)
        file(WRITE "${output}" "${mended}")
    endif()

    # A different installed file (a JUCE update) runs the configure, and so these checks, again.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${installed}")

    set(${out_copy} "${output}" PARENT_SCOPE)
endfunction()

# Writes the mended copies, makes JUCE's VST3 client compile the mended wrapper, and returns the
# include folder to put ahead of JUCE's module path for the mended header.
function(veilcast_patch_juce_vst3_wrapper out_include_folder)
    set(header "juce_audio_processors/format_types/juce_VST3Common.h")
    veilcast_mend_juce_file("${header}" mended_header veilcast_mapping_by_reference)

    veilcast_mend_juce_file("juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp" mended_wrapper
        veilcast_module_relative_includes
        veilcast_positive_block_size
        veilcast_prepared_block_size
        veilcast_block_pieces_storage
        veilcast_process_in_pieces
        veilcast_process_in_pieces_code
        veilcast_private_data_size)

    set(client_target juce_audio_plugin_client_VST3)
    set(client_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
    if(NOT TARGET ${client_target})
        message(FATAL_ERROR "JUCE's VST3 client target ${client_target} is missing")
    endif()
    get_target_property(client_sources ${client_target} INTERFACE_SOURCES)
    set(replaced_sources "")
    set(replacements 0)
    foreach(source IN LISTS client_sources)
        if(source STREQUAL client_source)
            list(APPEND replaced_sources "${mended_wrapper}")
            math(EXPR replacements "${replacements} + 1")
        else()
            list(APPEND replaced_sources "${source}")
        endif()
    endforeach()
    if(NOT replacements EQUAL 1)
        message(FATAL_ERROR
            "JUCE's ${client_target} is expected to list ${client_source} exactly once, to be replaced "
            "by the mended wrapper; its sources are: ${client_sources}")
    endif()
    set_property(TARGET ${client_target} PROPERTY INTERFACE_SOURCES "${replaced_sources}")

    string(REPLACE "/${header}" "" include_folder "${mended_header}")
    set(${out_include_folder} "${include_folder}" PARENT_SCOPE)
endfunction()
