/*
 * Runs a callable to completion on a pthread with a chosen stack size, and fails the current test
 * if set-up, start or join reports an error.
 */
#include "tests/support/small_stack_thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace veilcast::testing
{
void runOnThreadWithStack (std::size_t stackBytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    ASSERT_EQ (pthread_attr_init (&attributes), 0);
    ASSERT_EQ (pthread_attr_setstacksize (&attributes, stackBytes), 0);

    pthread_t thread;
    const auto started = pthread_create (
        &thread, &attributes, [] (void* job) -> void* {
            (*static_cast<const std::function<void()>*> (job)) ();
            return nullptr;
        },
        const_cast<std::function<void()>*> (&work));
    pthread_attr_destroy (&attributes);

    ASSERT_EQ (started, 0);
    // The thread holds only a pointer to the caller's work, so returning before it ends could
    // leave that dangling.
    ASSERT_EQ (pthread_join (thread, nullptr), 0);
}
} // namespace veilcast::testing
