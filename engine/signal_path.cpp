/*
 * Obtains, resets and frees the memory of the signal path. Preparation is all or nothing: the
 * block buffers and the engine must both succeed before preparedBlockSize leaves 0, and otherwise
 * both are released.
 */
#include "engine/processor.h"

ZentroveTemplateAudioProcessor::~ZentroveTemplateAudioProcessor()
{
    releaseBlockBuffers();
}

void ZentroveTemplateAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    releaseBlockBuffers();
    preparedBlockSize = 0;

    // A size of 0 or less stops here; the cast to size_t would turn a negative one into a huge
    // request.
    const auto haveBuffers = maximumBlockSize > 0 && allocateBlockBuffers (maximumBlockSize);

    const auto fs = static_cast<float> (sampleRate);
    for (auto& smoother : intervalSmoothers)
        smoother.prepare (fs);
    // A quarter of the sample rate, 12000 at 48000, while the interval smoothers get the full
    // rate.
    for (auto& smoother : parameterSmoothers)
        smoother.prepare (fs * 0.25f);

    const auto haveMemory = bounceEngine.prepare (fs);

    // Without all of its memory the plug-in falls silent rather than risk a missing buffer.
    if (haveBuffers && haveMemory)
    {
        preparedBlockSize = maximumBlockSize;
    }
    else
    {
        releaseBlockBuffers();
        bounceEngine.release();
    }
}

void ZentroveTemplateAudioProcessor::reset()
{
    for (auto& smoother : intervalSmoothers)
        smoother.armJump();
    for (auto& smoother : parameterSmoothers)
        smoother.armJump();

    bounceEngine.reset();
}

bool ZentroveTemplateAudioProcessor::allocateBlockBuffers (int maximumBlockSize)
{
    const auto size = static_cast<std::size_t> (maximumBlockSize);
    const auto allocate = [size] (auto& buffers)
    {
        for (auto& buffer : buffers)
            if ((buffer = zentrove::allocateBlockBuffer (size)) == nullptr)
                return false;
        return true;
    };

    // Stops at the first failure and leaves the earlier buffers filled; prepareToPlay then
    // releases them.
    return allocate (blockBuffers)
        && allocate (intervalBuffers)
        && allocate (panBuffers)
        && allocate (parameterBuffers)
        && bounceEngine.allocateBlockBuffers (maximumBlockSize);
}

void ZentroveTemplateAudioProcessor::releaseBlockBuffers()
{
    const auto release = [] (auto& buffers)
    {
        for (auto& buffer : buffers)
            buffer.reset();
    };

    // Covers only the processor's own buffers; prepareToPlay releases the engine separately.
    release (blockBuffers);
    release (intervalBuffers);
    release (panBuffers);
    release (parameterBuffers);
}
