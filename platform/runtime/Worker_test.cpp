/*
 * Checks that an exception thrown by one pool job is logged and that a later job still runs.
 */
#include "platform/runtime/Worker.h"
#include "platform/runtime/ScopedSwitch.h"

#include "platform/runtime/EngineLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>

using namespace Platform;

TEST(WorkerPool, AJobThatThrowsIsLoggedAndTheThreadKeepsWorking)
{
    auto quiet = QuietDefaultLogSink();
    std::mutex mutex;
    std::condition_variable done;
    std::string logged;
    bool ranAfter = false;
    Subscription hook = EngineLog::AddCallback([&](const std::string& message, const std::string&, LogType type) {
        std::lock_guard lock(mutex);
        if (type == LogType::Exception)
            logged = message;
    });
    {
        // With a single thread the second job can run only if that same thread survived the first
        // one.
        WorkerPool pool(1);
        pool.Enqueue([] { throw std::runtime_error("bad archive"); });
        pool.Enqueue([&] {
            std::lock_guard lock(mutex);
            ranAfter = true;
            done.notify_all();
        });
        // Declared after the pool, so it unlocks before the pool's destructor joins a thread that
        // may need this mutex.
        std::unique_lock lock(mutex);
        EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return ranAfter; }));
    }
    EXPECT_NE(logged.find("bad archive"), std::string::npos) << logged;
}
