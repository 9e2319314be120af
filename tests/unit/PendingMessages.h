#pragma once

#include <juce_events/juce_events.h>

// The tests run no message loop of their own; this is how JUCE's own Linux plug-in message thread
// delivers pending messages, here used to let asynchronous updates and modal boxes run.
#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
#else
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
#endif

/** Delivers every message now waiting on the message thread's queue. */
inline void dispatchPendingMessages()
{
   #if JUCE_MAJOR_VERSION >= 8
    while (juce::detail::dispatchNextMessageOnSystemQueue (true)) {}
   #else
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
   #endif
}
