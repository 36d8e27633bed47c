/*
 * Allocates zero-filled float arrays, giving null when memory runs out.
 */
#include "engine/block_buffer.h"

#include <new>

namespace zentrove
{
BlockBuffer allocateBlockBuffer (std::size_t numSamples)
{
    return BlockBuffer (new (std::nothrow) float[numSamples]());
}
} // namespace zentrove
