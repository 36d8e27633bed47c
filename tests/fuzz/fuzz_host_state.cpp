/*
 * Restores each input as host state into the one shared processor, made fresh beforehand, and then
 * aborts if that processor no longer renders finite audio or saves a state that restores.
 */
#include "tests/fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Hands arbitrary bytes to the processor as the host state.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    veilcast::fuzzing::initialiseFuzzing();
    veilcast::fuzzing::fuzzedProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // setStateInformation takes the size as an int, so a longer input is skipped, not cut.
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()))
        return 0;

    auto& fuzzed = veilcast::fuzzing::fuzzedProcessor();
    fuzzed.freshProcessor().setStateInformation (data, static_cast<int> (size));
    fuzzed.checkStillWorks();
    return 0;
}
