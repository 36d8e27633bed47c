# JUCE 7.0.5's VST3 wrapper copies each input bus's channel mapping (which owns a std::vector)
# by value on every process call, so it allocates and frees on the audio thread before
# processBlock runs. Later JUCE versions take the mapping by reference. The build compiles the
# wrapper against a copy of the installed header with that one line mended; JUCE's own files stay
# untouched and nothing of JUCE is kept in this repository.
#
# The wrapper includes the header as <juce_audio_processors/format_types/juce_VST3Common.h>, so an
# include folder ahead of JUCE's module path takes its place. The header includes nothing itself,
# and in the plug-in no other source includes it (JUCE's VST3 hosting, which also does, is off).

set(VEILCAST_JUCE_VST3_COMMON_HEADER "juce_audio_processors/format_types/juce_VST3Common.h")
set(veilcast_vst3_mapping_by_value "const auto mapping = map[busIndex];")
set(veilcast_vst3_mapping_by_reference "const auto& mapping = map[busIndex];")

# Writes the mended header under <folder>/juce_audio_processors/format_types/ and returns the
# folder to put ahead of JUCE's module path. Stops the configure when the JUCE in use does not
# have the faulty line exactly once.
function(veilcast_patch_juce_vst3_wrapper out_include_folder)
    set(installed "${JUCE_MODULES_DIR}/${VEILCAST_JUCE_VST3_COMMON_HEADER}")
    if(NOT EXISTS "${installed}")
        message(FATAL_ERROR "JUCE's VST3 wrapper header is missing: ${installed}")
    endif()

    file(READ "${installed}" header)
    string(FIND "${header}" "${veilcast_vst3_mapping_by_value}" first)
    string(FIND "${header}" "${veilcast_vst3_mapping_by_value}" last REVERSE)

    if(first EQUAL -1 OR NOT first EQUAL last)
        if(first EQUAL -1)
            set(found "not found")
        else()
            set(found "found more than once")
        endif()
        message(FATAL_ERROR
            "The VST3 wrapper fix expects the line '${veilcast_vst3_mapping_by_value}' exactly once in "
            "${installed}, but it is ${found}. This is not the JUCE 7.0.5 the fix was made for: check "
            "whether this JUCE still copies the channel mapping in "
            "ClientBufferMapperData::setUpInputChannels, and adapt or drop the fix.")
    endif()

    string(REPLACE "${veilcast_vst3_mapping_by_value}" "${veilcast_vst3_mapping_by_reference}" patched "${header}")

    # file(READ) drops the carriage returns of JUCE's CRLF files; they are put back, so that the
    # copy differs from the original by the one character only.
    file(READ "${installed}" first_bytes LIMIT 4096 HEX)
    if(first_bytes MATCHES "0d0a")
        string(ASCII 13 carriage_return)
        string(REPLACE "\n" "${carriage_return}\n" patched "${patched}")
    endif()

    set(folder "${CMAKE_BINARY_DIR}/juce-patched")
    set(output "${folder}/${VEILCAST_JUCE_VST3_COMMON_HEADER}")
    # Only a changed result is written, so that a reconfigure does not rebuild the wrapper.
    set(previous "")
    if(EXISTS "${output}")
        file(READ "${output}" previous)
    endif()
    if(NOT previous STREQUAL patched)
        file(WRITE "${output}" "${patched}")
    endif()

    file(SIZE "${installed}" installed_size)
    file(SIZE "${output}" output_size)
    math(EXPR expected_size "${installed_size} + 1")
    if(NOT output_size EQUAL expected_size)
        message(FATAL_ERROR "The mended copy of ${installed} (${output}) has ${output_size} bytes instead of ${expected_size}")
    endif()

    # A different installed header (a JUCE update) runs the configure, and so this check, again.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${installed}")

    set(${out_include_folder} "${folder}" PARENT_SCOPE)
endfunction()
