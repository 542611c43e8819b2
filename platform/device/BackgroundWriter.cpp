#include "platform/device/BackgroundWriter.h"

#include <pthread.h>
#include <sched.h>
#include <utility>

namespace Platform {

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable())
        _thread.join();
}

void BackgroundWriter::Post(Job job)
{
    {
        std::lock_guard lock(_mutex);
        _pending = std::move(job);
        if (!_thread.joinable())
            _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

bool BackgroundWriter::Wait()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_pending && !_running; });
    return _lastSucceeded;
}

bool BackgroundWriter::IsBusy() const
{
    std::lock_guard lock(_mutex);
    return _pending || _running;
}

namespace {

// Waiting, the thread is a batch thread, which never preempts the thread that wakes it: a
// save from the main thread goes on with its frame instead of waiting, on a busy core, for
// the write to hand the core back. Writing, it is an ordinary thread again, so that each
// wake-up from the disk does not wait for a whole time slice.
void SetWaiting(bool waiting)
{
    const sched_param priority{};
    ::pthread_setschedparam(::pthread_self(), waiting ? SCHED_BATCH : SCHED_OTHER, &priority);
}

} // namespace

void BackgroundWriter::Run()
{
    SetWaiting(true);
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _pending || _stopping; });
        if (!_pending)
            return;
        Job job = std::exchange(_pending, nullptr);
        _running = true;
        lock.unlock();
        SetWaiting(false);
        const bool succeeded = job();
        SetWaiting(true);
        // The job's captures go before the writer reports idle, so a waiter may free what
        // they refer to.
        job = nullptr;
        lock.lock();
        _lastSucceeded = succeeded;
        _running = false;
        if (!_pending)
            _idle.notify_all();
    }
}

} // namespace Platform
