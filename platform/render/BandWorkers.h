#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// Runs the pieces of one job (bands of rows of a surface) on a few threads of its own and on
// the calling thread, returning once every piece is done. The pieces must not touch what
// another piece touches; the result is then the same as running them in order. The threads
// start with the first job and wait between jobs.
class BandWorkers {
public:
    // `threads` besides the caller; none runs every job on the caller alone.
    explicit BandWorkers(unsigned threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // work(i) for every i in [0, count).
    void Run(int count, const std::function<void(int)>& work);

    // Threads besides the caller for a machine with `cores`: a few, leaving cores to the
    // media threads and the rest of the app.
    static unsigned ThreadsFor(unsigned cores);

private:
    void Serve();

    unsigned _threads = 0;
    std::vector<std::thread> _pool;
    std::mutex _mutex;
    std::condition_variable _start;
    std::condition_variable _done;
    const std::function<void(int)>* _work = nullptr;
    int _count = 0;
    int _next = 0;
    int _finished = 0;
    bool _stop = false;
};

} // namespace Platform
