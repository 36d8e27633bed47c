/*
 * Binds a delay line to memory it does not own, initially silent.
 */
#include "engine/bounce_delay_line.h"

namespace zentrove
{
void BounceDelayLine::prepare (float* slice, int sliceLength, double rate)
{
    memory = slice;
    length = slice != nullptr ? sliceLength : 0;
    writePosition = 0;
    sampleRate = rate;
    // The oldest interpolation point lies one sample further back: length 4, delay 2, age 3.
    maxDelaySamples = length - 2;
    samplesWritten = 0;
}
} // namespace zentrove
