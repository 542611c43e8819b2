/*
 * Runs queued jobs on a fixed set of threads that share one mutex-guarded queue. Enqueue appends a
 * job and wakes one thread, which takes the oldest job and runs it outside the lock. Destruction
 * raises a stop flag, discards what is still queued and joins the threads, so it blocks until
 * running jobs return.
 */
#include "platform/runtime/Worker.h"

#include "platform/runtime/EngineLog.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

struct WorkerPool::Impl {
    std::mutex mutex;
    std::condition_variable signal;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;

    void Work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                signal.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // A job that throws must not end the process (an escaping exception would
            // terminate the thread); RunOnWorker's jobs route failures to their task instead.
            try {
                job();
            } catch (...) {
                EngineLog::LogException(std::current_exception());
            }
        }
    }
};

WorkerPool::WorkerPool(std::size_t threads) : _impl(std::make_unique<Impl>())
{
    // Zero would leave jobs queued with no thread to run them, so at least one is started.
    threads = std::max<std::size_t>(threads, 1);
    for (std::size_t i = 0; i < threads; ++i)
        _impl->threads.emplace_back([impl = _impl.get()] { impl->Work(); });
}

WorkerPool::~WorkerPool()
{
    // Dropped jobs are destroyed after the lock is released, so a captured object's destructor may
    // call Enqueue without deadlocking on the mutex.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
        dropped.swap(_impl->jobs);
    }
    _impl->signal.notify_all();
    for (std::thread& thread : _impl->threads)
        thread.join();
}

// hardware_concurrency may report 0, which the clamp turns into 2; a count of 6 gives 3 and 16
// gives 4.
WorkerPool& WorkerPool::Shared()
{
    // Two to four threads: decoding and parsing, leaving cores to the main thread.
    static WorkerPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 2, 4));
    return pool;
}

void WorkerPool::Enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(_impl->mutex);
        if (_impl->stopping)
            return;
        _impl->jobs.push_back(std::move(job));
    }
    _impl->signal.notify_one();
}

std::size_t WorkerPool::ThreadCount() const noexcept
{
    return _impl->threads.size();
}

} // namespace Platform
