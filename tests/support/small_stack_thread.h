#pragma once

#include <cstddef>
#include <functional>

namespace veilcast::testing
{
// Hosts make their state calls on threads with stacks as small as this.
constexpr std::size_t smallHostStackBytes = 512 * 1024;

// Runs the work on a new thread with a stack of the given size and waits for it to end.
void runOnThreadWithStack (std::size_t stackBytes, const std::function<void()>& work);
} // namespace veilcast::testing
