#include "tests/fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Hands arbitrary bytes to the processor as the host state.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    veilcast::fuzzing::initialiseFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()))
        return 0;

    auto processor = veilcast::fuzzing::createPreparedProcessor();
    processor->setStateInformation (data, static_cast<int> (size));
    veilcast::fuzzing::checkProcessorStillWorks (*processor);
    return 0;
}
