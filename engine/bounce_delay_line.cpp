#include "engine/bounce_delay_line.h"

#include <algorithm>

namespace zentrove
{
void BounceDelayLine::prepare (float* slice, int sliceLength, double rate)
{
    memory = slice;
    length = slice != nullptr ? sliceLength : 0;
    writePosition = 0;
    sampleRate = rate;
    maxDelaySamples = length - 2;
    samplesWritten = 0;
}

void BounceDelayLine::clear()
{
    samplesWritten = 0;
}

float BounceDelayLine::heardAt (int index) const
{
    // How many samples before the newest one this index was written: 0 for the newest.
    const auto age = writePosition >= index ? writePosition - index : writePosition - index + length;
    return age < samplesWritten ? memory[index] : 0.0f;
}

float BounceDelayLine::process (float input, float delaySeconds)
{
    if (memory == nullptr)
        return 0.0f;

    // Written before the read, so a delay of one sample returns the previous input.
    memory[writePosition] = input;
    if (samplesWritten < length)
        ++samplesWritten;

    auto d = static_cast<double> (delaySeconds) * sampleRate;
    // Tested this way round so that a delay that is not a number also reads one sample back.
    if (d >= 1.0)
        d = std::min (d, static_cast<double> (maxDelaySamples));
    else
        d = 1.0;

    auto r = writePosition - d;
    if (r < 0.0)
        r += length;

    auto j = static_cast<int> (r);
    const auto t = static_cast<float> (r - j);
    // A read position a hair below 0 can round up to length itself when length is added.
    if (j >= length)
        j -= length;

    const auto i0 = j - 1 < 0 ? j - 1 + length : j - 1;
    const auto i2 = j + 1 >= length ? j + 1 - length : j + 1;
    const auto i3 = j + 2 >= length ? j + 2 - length : j + 2;
    const auto p0 = heardAt (i0);
    const auto p1 = heardAt (j);
    const auto p2 = heardAt (i2);
    const auto p3 = heardAt (i3);

    writePosition = writePosition + 1 >= length ? writePosition + 1 - length : writePosition + 1;

    const auto c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
    const auto c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const auto c1 = 0.5f * (p2 - p0);
    return ((c3 * t + c2) * t + c1) * t + p1;
}
} // namespace zentrove
