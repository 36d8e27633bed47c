/*
 * Writes each input to the same file in the scratch folder, loads it as a preset into the shared
 * processor, made fresh beforehand, and checks that the processor still works.
 */
#include "tests/fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Loads arbitrary bytes as a preset file.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    veilcast::fuzzing::initialiseFuzzing();
    // After initialiseFuzzing, because the scratch path starts with ~ and has to resolve inside
    // the temporary HOME.
    veilcast::fuzzing::scratchFolder().createDirectory();
    veilcast::fuzzing::fuzzedProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = veilcast::fuzzing::scratchFolder().getChildFile ("Input.zt");
    if (! file.replaceWithData (data, size))
        return 0;

    auto& fuzzed = veilcast::fuzzing::fuzzedProcessor();
    fuzzed.freshProcessor().getPresetManager().loadPreset (file);
    fuzzed.checkStillWorks();
    return 0;
}
