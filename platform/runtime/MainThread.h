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
    // Aborts with a message naming the operation when called off the main thread.
    static void Require(const char* operation) noexcept;
};

} // namespace Platform

// Debug builds stop at a main-thread-only operation reached from another thread,
// where the race would otherwise corrupt state silently.
#ifdef NDEBUG
#define PLATFORM_REQUIRE_MAIN_THREAD(operation) ((void)0)
#else
#define PLATFORM_REQUIRE_MAIN_THREAD(operation) ::Platform::MainThread::Require(operation)
#endif
