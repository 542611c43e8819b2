/*
 * Hands out the pieces of a job through a shared counter. Run publishes the job under the mutex,
 * then it and the Serve threads each take the next number, work unlocked and count the piece as
 * finished. The fields hold one job at a time.
 */
#include "platform/render/BandWorkers.h"

#include <algorithm>

namespace Platform {

BandWorkers::BandWorkers(unsigned threads) : _threads(threads) { }

BandWorkers::~BandWorkers()
{
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _start.notify_all();
    for (std::thread& thread : _pool) {
        thread.join();
    }
}

unsigned BandWorkers::ThreadsFor(unsigned cores)
{
    // Two cores give one extra thread, four or more give three. Testing for 0 and 1 first keeps
    // the subtraction from wrapping.
    return cores <= 1 ? 0 : std::min(3u, cores - 1);
}

void BandWorkers::Run(int count, const std::function<void(int)>& work)
{
    if (count <= 0) {
        return;
    }
    if (_threads == 0 || count == 1) {
        for (int i = 0; i < count; ++i) {
            work(i);
        }
        return;
    }
    std::unique_lock lock(_mutex);
    if (_pool.empty()) {
        for (unsigned i = 0; i < _threads; ++i) {
            _pool.emplace_back([this] { Serve(); });
        }
    }
    _work = &work;
    _count = count;
    _next = 0;
    _finished = 0;
    _start.notify_all();
    while (_next < _count) {
        const int piece = _next++;
        lock.unlock();
        work(piece);
        lock.lock();
        ++_finished;
    }
    // Other threads may still be calling work through the pointer, so returning earlier could
    // leave them a dangling reference.
    _done.wait(lock, [this] { return _finished == _count; });
    // No thread takes a piece of this job from here on.
    _work = nullptr;
}

void BandWorkers::Serve()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _start.wait(lock, [this] { return _stop || (_work != nullptr && _next < _count); });
        if (_stop) {
            return;
        }
        const int piece = _next++;
        const std::function<void(int)>& work = *_work;
        lock.unlock();
        work(piece);
        lock.lock();
        if (++_finished == _count) {
            _done.notify_one();
        }
    }
}

} // namespace Platform
