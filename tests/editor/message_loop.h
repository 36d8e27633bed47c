#pragma once

#include <functional>

namespace veilcast::testing
{
// Delivers what is posted to the message thread for the given time. Call it on the message
// thread. (MessageManager::runDispatchLoopUntil exists only where JUCE permits modal loops,
// which this build does not.)
void runMessageLoopFor (int milliseconds);

// Delivers what is posted until the condition holds or the time is up; answers the condition.
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
} // namespace veilcast::testing
