#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform {

// One thread that writes a file's successive versions in the order they were asked for, so
// that saving never blocks a frame. A job posted while an earlier one still waits to start
// replaces it: only the newest version of the file is worth writing. The thread starts with
// the first job; destroying the writer runs what is pending first.
class BackgroundWriter {
public:
    // True when what it wrote is on disk; false when it failed (and logged why).
    using Job = std::function<bool()>;

    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Callable from any thread. Jobs must catch their own failures.
    void Post(Job job);
    // Returns once every job posted before the call has run (or was replaced), with the
    // outcome of the last job that ran: a replaced job's content went with the newer one, and
    // a failed job's stays unwritten until a later job succeeds. True when none ever ran.
    [[nodiscard]] bool Wait();
    // True while a job waits or runs.
    bool IsBusy() const;

private:
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    Job _pending;
    bool _running = false;
    bool _lastSucceeded = true;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace Platform
