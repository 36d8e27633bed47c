#pragma once

namespace veilcast::testing
{
// Delivers what is posted to the message thread for the given time. Call it on the message
// thread. (MessageManager::runDispatchLoopUntil exists only where JUCE permits modal loops,
// which this build does not.)
void runMessageLoopFor (int milliseconds);
} // namespace veilcast::testing
