#pragma once

#include "platform/runtime/Continuation.h"

namespace Platform {

// The thread that runs the live Loop. Without a live loop every thread counts
// as the main thread, so plain task code also works outside a loop.
class MainThread {
public:
    static bool IsCurrent();
    // Queues work for the live loop's next frame; runs it at once when no loop
    // is live. A loop that is being destroyed drops it (a coroutine is destroyed).
    static void Post(Continuation work);
};

} // namespace Platform
