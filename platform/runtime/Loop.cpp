#include "platform/runtime/Loop.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <queue>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

template <class F>
void Guarded(F&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
        EngineLog::LogException(std::current_exception());
    }
}

// Live loops (the last one is current) and what outlives them.
struct Registry {
    std::mutex mutex;
    std::vector<Loop::Impl*> live;
    std::vector<Loop*> owners;
    // Work posted from other threads while no loop was live; dropped on the
    // main thread when the next loop starts.
    std::vector<Continuation> orphans;
};

Registry& GetRegistry()
{
    static Registry* registry = new Registry(); // never destroyed: other threads may post late
    return *registry;
}

std::atomic<bool> g_hadLoop{false};
std::atomic<std::thread::id> g_mainThread{};
// Set on the main thread while a loop tears down: posts are dropped then.
int g_teardownDepth = 0;

} // namespace

struct Loop::Impl {
    struct PhaseEntry {
        std::uint64_t id;
        std::function<void()> fn;
        bool alive;
    };
    struct Phase {
        std::deque<PhaseEntry> entries;
        int iterating = 0;
        bool dirty = false;
    };
    enum class Kind { Timer, Frame, Poll, EndOfFrame };
    struct Callback {
        Kind kind;
        std::function<void()> fn;
        std::function<bool()> poll;
    };
    using TimerItem = std::pair<double, std::uint64_t>;
    using TimerHeap = std::priority_queue<TimerItem, std::vector<TimerItem>, std::greater<>>;

    ClockMode mode;
    std::thread::id thread = std::this_thread::get_id();

    std::mutex queueMutex;
    std::condition_variable queueSignal;
    std::vector<Continuation> queue;
    bool dying = false;

    Clock::time_point start = Clock::now();
    Clock::time_point lastFrame = start;
    double unscaledMs = 0;
    double scaledMs = 0;
    double deltaMs = 0;
    double unscaledDeltaMs = 0;
    double timeScale = 1;
    std::int64_t frameCount = 0;
    double pendingAdvanceMs = -1;
    double frameStepMs = 16;
    int targetFps = 120;
    bool quit = false;

    std::array<Phase, FramePhaseCount> phases;
    FramePhase currentPhase = FramePhase::Input;
    bool inFrame = false;
    bool endOfFrameDone = false;
    std::uint64_t nextId = 1;

    std::unordered_map<std::uint64_t, Callback> callbacks;
    TimerHeap scaledTimers;
    TimerHeap realTimers;
    std::vector<std::pair<std::int64_t, std::uint64_t>> frameWaiters;
    std::vector<std::pair<std::int64_t, TaskCompletionSource<>>> frameSources;
    std::vector<TaskCompletionSource<>> dueSources; // reused: keeps its capacity between frames
    std::vector<std::uint64_t> polls;
    std::vector<std::pair<std::int64_t, std::uint64_t>> endOfFrameWaiters;

    struct Watch {
        std::uint64_t id;
        int fd;
        std::function<void()> fn;
    };
    std::vector<Watch> watches;

    // Lets work posted from another thread end a RunUntil wait on watched descriptors.
    int postSignal = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::atomic<bool> postsWake{false};

    explicit Impl(ClockMode m) : mode(m) { }
    ~Impl()
    {
        if (postSignal >= 0)
            ::close(postSignal);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Frames until pred holds or the real-time limit passed; a manual clock follows real time
    // or stands still.
    bool RunUntil(Loop& loop, const std::function<bool()>& pred, double realTimeoutMs, bool clockFollows);

    // Waits until `until`, running the handlers of watched descriptors that become readable.
    // With `returnOnActivity` it returns after the first handlers ran or, with nothing watched,
    // as soon as work is posted.
    void Wait(Clock::time_point until, bool returnOnActivity)
    {
        std::vector<pollfd> fds;
        std::vector<std::uint64_t> ids;
        for (;;) {
            const auto now = Clock::now();
            if (now >= until)
                return;
            if (watches.empty()) {
                if (returnOnActivity) {
                    std::unique_lock lock(queueMutex);
                    queueSignal.wait_until(lock, until, [&] { return !queue.empty(); });
                } else {
                    std::this_thread::sleep_until(until);
                }
                return;
            }
            fds.clear();
            ids.clear();
            for (const Watch& watch : watches) {
                fds.push_back(pollfd{watch.fd, POLLIN, 0});
                ids.push_back(watch.id);
            }
            const bool wakeOnPost = returnOnActivity && postSignal >= 0;
            if (wakeOnPost) {
                postsWake.store(true);
                {
                    std::lock_guard lock(queueMutex);
                    if (!queue.empty()) {
                        postsWake.store(false);
                        return;
                    }
                }
                fds.push_back(pollfd{postSignal, POLLIN, 0});
                ids.push_back(0); // no watch has id 0
            }
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now).count();
            const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
            const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
            if (wakeOnPost) {
                postsWake.store(false);
                std::uint64_t posts = 0;
                (void)!::read(postSignal, &posts, sizeof posts);
            }
            if (ready == 0)
                return;
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                std::this_thread::sleep_until(until);
                return;
            }
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents == 0)
                    continue;
                // A handler may end its own watch or another one.
                auto it = std::find_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.id == ids[i]; });
                if (it == watches.end())
                    continue;
                std::function<void()> fn = it->fn;
                Guarded(fn);
            }
            if (returnOnActivity)
                return;
        }
    }

    bool Push(Continuation& work)
    {
        {
            std::lock_guard lock(queueMutex);
            if (dying)
                return false;
            queue.push_back(std::move(work));
        }
        queueSignal.notify_one();
        if (postsWake.load()) {
            const std::uint64_t one = 1;
            (void)!::write(postSignal, &one, sizeof one);
        }
        return true;
    }

    void DrainQueue()
    {
        // Work posted while draining runs in the same frame, a few rounds deep.
        for (int round = 0; round < 4; ++round) {
            std::vector<Continuation> batch;
            {
                std::lock_guard lock(queueMutex);
                batch.swap(queue);
            }
            if (batch.empty())
                return;
            for (Continuation& work : batch)
                Guarded([&] { work.Run(); });
        }
    }

    std::uint64_t Add(Callback callback)
    {
        std::uint64_t id = nextId++;
        callbacks.emplace(id, std::move(callback));
        return id;
    }

    // Takes the callback out before running it: it may cancel or add others.
    bool TakeAndRun(std::uint64_t id)
    {
        auto it = callbacks.find(id);
        if (it == callbacks.end())
            return false;
        Callback callback = std::move(it->second);
        callbacks.erase(it);
        Guarded([&] { callback.fn(); });
        return true;
    }

    void FireTimers(TimerHeap& heap, double now)
    {
        while (!heap.empty() && heap.top().first <= now) {
            std::uint64_t id = heap.top().second;
            heap.pop();
            TakeAndRun(id);
        }
    }

    // Runs the waiters whose frame has come, dropping cancelled ones; the due ones are taken out
    // first since running them may add new waiters.
    void RunDueFrameWaiters(std::vector<std::pair<std::int64_t, std::uint64_t>>& waiters)
    {
        if (waiters.empty())
            return;
        std::vector<std::pair<std::int64_t, std::uint64_t>> due;
        std::erase_if(waiters, [&](const auto& waiter) {
            if (!callbacks.contains(waiter.second))
                return true;
            if (waiter.first > frameCount)
                return false;
            due.push_back(waiter);
            return true;
        });
        for (const auto& waiter : due)
            TakeAndRun(waiter.second);
    }

    // Taken out first, since the resumed code may wait for another frame.
    void RunDueFrameSources()
    {
        if (frameSources.empty())
            return;
        std::vector<TaskCompletionSource<>> due = std::move(dueSources);
        due.clear();
        auto keep = frameSources.begin();
        for (auto& waiter : frameSources) {
            if (waiter.first <= frameCount)
                due.push_back(std::move(waiter.second));
            else
                *keep++ = std::move(waiter);
        }
        frameSources.erase(keep, frameSources.end());
        for (TaskCompletionSource<>& source : due)
            Guarded([&] { source.TrySetResult(); });
        due.clear();
        if (dueSources.capacity() < due.capacity())
            dueSources = std::move(due);
    }

    void RunCoroutineWork()
    {
        RunDueFrameWaiters(frameWaiters);
        RunDueFrameSources();
        FireTimers(scaledTimers, scaledMs);
        FireTimers(realTimers, unscaledMs);
        if (!polls.empty()) {
            std::vector<std::uint64_t> current;
            current.swap(polls);
            std::vector<std::uint64_t> keep;
            for (std::uint64_t id : current) {
                auto it = callbacks.find(id);
                if (it == callbacks.end())
                    continue;
                bool done = true;
                std::function<bool()> poll = it->second.poll; // a poll may cancel itself
                Guarded([&] { done = poll(); });
                if (done) {
                    auto again = callbacks.find(id);
                    if (again != callbacks.end()) {
                        Callback callback = std::move(again->second);
                        callbacks.erase(again);
                    }
                } else if (callbacks.contains(id)) {
                    keep.push_back(id);
                }
            }
            keep.insert(keep.end(), polls.begin(), polls.end());
            polls.swap(keep);
        }
    }

    void RunEndOfFrame()
    {
        endOfFrameDone = true;
        RunDueFrameWaiters(endOfFrameWaiters);
    }

    void RunPhase(FramePhase phase)
    {
        Phase& p = phases[static_cast<int>(phase)];
        const std::size_t count = p.entries.size();
        if (count == 0)
            return;
        ++p.iterating;
        for (std::size_t i = 0; i < count; ++i) {
            PhaseEntry& entry = p.entries[i];
            if (!entry.alive)
                continue;
            try {
                entry.fn();
            } catch (...) {
                EngineLog::LogException(std::current_exception());
            }
        }
        --p.iterating;
        Compact(p);
    }

    void Compact(Phase& p)
    {
        if (p.iterating > 0 || !p.dirty)
            return;
        p.dirty = false;
        std::deque<PhaseEntry> dead;
        auto it =
            std::stable_partition(p.entries.begin(), p.entries.end(), [](const PhaseEntry& e) { return e.alive; });
        std::move(it, p.entries.end(), std::back_inserter(dead));
        p.entries.erase(it, p.entries.end());
    }

    void RemovePhaseHandler(int phase, std::uint64_t id)
    {
        Phase& p = phases[phase];
        // Ids grow, so the entries stay sorted by id.
        auto it = std::lower_bound(p.entries.begin(), p.entries.end(), id,
                                   [](const PhaseEntry& e, std::uint64_t value) { return e.id < value; });
        if (it == p.entries.end() || it->id != id || !it->alive)
            return;
        it->alive = false;
        if (p.iterating > 0) {
            p.dirty = true;
        } else {
            std::function<void()> fn = std::move(it->fn);
            p.entries.erase(it);
        }
    }

    void TearDown()
    {
        ++g_teardownDepth;
        for (bool more = true; more;) {
            std::vector<Continuation> droppedQueue;
            {
                std::lock_guard lock(queueMutex);
                droppedQueue.swap(queue);
            }
            auto droppedCallbacks = std::move(callbacks);
            callbacks.clear();
            scaledTimers = {};
            realTimers = {};
            frameWaiters.clear();
            auto droppedSources = std::move(frameSources);
            frameSources.clear();
            dueSources.clear();
            polls.clear();
            endOfFrameWaiters.clear();
            auto droppedWatches = std::move(watches);
            watches.clear();
            std::array<std::deque<PhaseEntry>, FramePhaseCount> droppedPhases;
            for (int i = 0; i < FramePhaseCount; ++i)
                droppedPhases[i].swap(phases[i].entries);
            more = !droppedQueue.empty() || !droppedCallbacks.empty() || !droppedWatches.empty() ||
                   !droppedSources.empty() ||
                   std::any_of(droppedPhases.begin(), droppedPhases.end(), [](const auto& d) { return !d.empty(); });
        }
        --g_teardownDepth;
    }
};

bool MainThread::IsCurrent()
{
    if (!g_hadLoop.load(std::memory_order_acquire))
        return true;
    return std::this_thread::get_id() == g_mainThread.load(std::memory_order_acquire);
}

void MainThread::Require(const char* operation) noexcept
{
    if (IsCurrent())
        return;
    std::fprintf(stderr, "%s is main-thread only and was called from another thread.\n", operation);
    std::abort();
}

void MainThread::Post(Continuation work)
{
    bool onMain = IsCurrent();
    if (onMain && g_teardownDepth > 0)
        return; // dropped: the loop is going away
    Registry& registry = GetRegistry();
    {
        std::lock_guard lock(registry.mutex);
        if (!registry.live.empty()) {
            if (registry.live.back()->Push(work))
                return;
        } else if (!onMain) {
            registry.orphans.push_back(std::move(work));
            return;
        }
    }
    if (work && onMain)
        work.Run();
}

Loop::Loop(ClockMode mode) : _impl(std::make_shared<Impl>(mode))
{
    std::vector<Continuation> orphans;
    {
        Registry& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        registry.live.push_back(_impl.get());
        registry.owners.push_back(this);
        g_mainThread.store(_impl->thread, std::memory_order_release);
        g_hadLoop.store(true, std::memory_order_release);
        orphans.swap(registry.orphans);
    }
}

Loop::~Loop()
{
    {
        std::lock_guard lock(_impl->queueMutex);
        _impl->dying = true;
    }
    {
        Registry& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = std::find(registry.live.begin(), registry.live.end(), _impl.get());
        if (it != registry.live.end()) {
            registry.owners.erase(registry.owners.begin() + (it - registry.live.begin()));
            registry.live.erase(it);
        }
        if (!registry.live.empty())
            g_mainThread.store(registry.live.back()->thread, std::memory_order_release);
    }
    _impl->TearDown();
}

Loop* Loop::Current() noexcept
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.owners.empty() ? nullptr : registry.owners.back();
}

void Loop::Post(std::function<void()> fn)
{
    Post(Continuation(std::move(fn)));
}

void Loop::Post(Continuation work)
{
    if (_impl->Push(work) || MainThread::IsCurrent())
        return; // a dying loop seen from the main thread drops the work here
    // Seen from another thread: the main thread drops it when the next loop starts.
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.orphans.push_back(std::move(work));
}

double Loop::DeltaTime() const noexcept
{
    return _impl->deltaMs / 1000.0;
}
double Loop::UnscaledDeltaTime() const noexcept
{
    return _impl->unscaledDeltaMs / 1000.0;
}
double Loop::Time() const noexcept
{
    return _impl->scaledMs / 1000.0;
}
double Loop::UnscaledTime() const noexcept
{
    return _impl->unscaledMs / 1000.0;
}
double Loop::RealtimeSinceStartup() const noexcept
{
    if (_impl->mode == ClockMode::Manual)
        return _impl->unscaledMs / 1000.0;
    return MsBetween(_impl->start, Clock::now()) / 1000.0;
}
std::int64_t Loop::FrameCount() const noexcept
{
    return _impl->frameCount;
}
double Loop::TimeScale() const noexcept
{
    return _impl->timeScale;
}
void Loop::SetTimeScale(double scale)
{
    if (!(scale >= 0))
        throw std::invalid_argument("The time scale must not be negative.");
    _impl->timeScale = scale;
}
int Loop::TargetFrameRate() const noexcept
{
    return _impl->targetFps;
}
void Loop::SetTargetFrameRate(int fps)
{
    _impl->targetFps = fps;
}

Subscription Loop::AddPhaseHandler(FramePhase phase, std::function<void()> fn)
{
    int index = static_cast<int>(phase);
    if (index < 0 || index >= FramePhaseCount)
        throw std::invalid_argument("Unknown frame phase.");
    std::uint64_t id = _impl->nextId++;
    _impl->phases[index].entries.push_back(Impl::PhaseEntry{id, std::move(fn), true});
    std::weak_ptr<Impl> weak = _impl;
    return Subscription([weak, index, id] {
        if (auto impl = weak.lock())
            impl->RemovePhaseHandler(index, id);
    });
}

FramePhase Loop::CurrentPhase() const noexcept
{
    return _impl->currentPhase;
}
bool Loop::IsInFrame() const noexcept
{
    return _impl->inFrame;
}

Subscription Loop::WatchReadable(int fd, std::function<void()> onReadable)
{
    std::uint64_t id = _impl->nextId++;
    _impl->watches.push_back(Impl::Watch{id, fd, std::move(onReadable)});
    std::weak_ptr<Impl> weak = _impl;
    return Subscription([weak, id] {
        auto impl = weak.lock();
        if (!impl)
            return;
        auto it =
            std::find_if(impl->watches.begin(), impl->watches.end(), [id](const Impl::Watch& w) { return w.id == id; });
        if (it == impl->watches.end())
            return;
        std::function<void()> fn = std::move(it->fn); // destroyed after the erase: it may own the caller
        impl->watches.erase(it);
    });
}

Loop::CallbackId Loop::AddTimer(double ms, DelayType type, std::function<void()> fn)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::AddTimer");
    if (_impl->dying)
        return 0;
    bool scaled = type == DelayType::Scaled;
    double due = (scaled ? _impl->scaledMs : _impl->unscaledMs) + std::max(ms, 0.0);
    std::uint64_t id = _impl->Add(Impl::Callback{Impl::Kind::Timer, std::move(fn), nullptr});
    (scaled ? _impl->scaledTimers : _impl->realTimers).emplace(due, id);
    return id;
}

Loop::CallbackId Loop::AddFrameCallback(int frames, std::function<void()> fn)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::AddFrameCallback");
    if (_impl->dying)
        return 0;
    std::uint64_t id = _impl->Add(Impl::Callback{Impl::Kind::Frame, std::move(fn), nullptr});
    _impl->frameWaiters.emplace_back(_impl->frameCount + std::max(frames, 1), id);
    return id;
}

void Loop::AddFrameWaiter(int frames, TaskCompletionSource<> source)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::AddFrameWaiter");
    if (_impl->dying)
        return; // dropped: the task ends as cancelled
    _impl->frameSources.emplace_back(_impl->frameCount + std::max(frames, 1), std::move(source));
}

Loop::CallbackId Loop::AddPoll(std::function<bool()> poll)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::AddPoll");
    if (_impl->dying)
        return 0;
    std::uint64_t id = _impl->Add(Impl::Callback{Impl::Kind::Poll, nullptr, std::move(poll)});
    _impl->polls.push_back(id);
    return id;
}

Loop::CallbackId Loop::AddEndOfFrameCallback(std::function<void()> fn)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::AddEndOfFrameCallback");
    if (_impl->dying)
        return 0;
    std::uint64_t id = _impl->Add(Impl::Callback{Impl::Kind::EndOfFrame, std::move(fn), nullptr});
    bool thisFrame = _impl->inFrame && !_impl->endOfFrameDone;
    _impl->endOfFrameWaiters.emplace_back(_impl->frameCount + (thisFrame ? 0 : 1), id);
    return id;
}

bool Loop::Cancel(CallbackId id)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::Cancel");
    auto it = _impl->callbacks.find(id);
    if (it == _impl->callbacks.end())
        return false;
    Impl::Callback callback = std::move(it->second);
    _impl->callbacks.erase(it);
    return true;
}

void Loop::RunFrame()
{
    PLATFORM_REQUIRE_MAIN_THREAD("Loop::RunFrame");
    Impl& impl = *_impl;
    if (impl.inFrame)
        throw std::logic_error("RunFrame was called from inside a frame.");
    double delta;
    if (impl.mode == ClockMode::Manual) {
        delta = impl.pendingAdvanceMs >= 0 ? impl.pendingAdvanceMs : impl.frameStepMs;
        impl.pendingAdvanceMs = -1;
    } else {
        auto now = Clock::now();
        delta = MsBetween(impl.lastFrame, now);
        impl.lastFrame = now;
    }
    impl.unscaledDeltaMs = delta;
    impl.deltaMs = delta * impl.timeScale;
    impl.unscaledMs += delta;
    impl.scaledMs += impl.deltaMs;
    ++impl.frameCount;
    impl.inFrame = true;
    impl.endOfFrameDone = false;

    impl.currentPhase = FramePhase::Input;
    impl.DrainQueue();
    for (int i = 0; i < FramePhaseCount; ++i) {
        auto phase = static_cast<FramePhase>(i);
        impl.currentPhase = phase;
        if (phase == FramePhase::Coroutines)
            impl.RunCoroutineWork();
        impl.RunPhase(phase);
        if (phase == FramePhase::EndOfFrame)
            impl.RunEndOfFrame();
    }
    impl.inFrame = false;
}

void Loop::Run(std::int64_t maxFrames)
{
    for (std::int64_t n = 0; !_impl->quit && (maxFrames < 0 || n < maxFrames); ++n) {
        auto frameStart = Clock::now();
        RunFrame();
        const bool lastFrame = maxFrames >= 0 && n + 1 >= maxFrames;
        if (_impl->mode == ClockMode::Real && _impl->targetFps > 0 && !_impl->quit && !lastFrame) {
            auto budget =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _impl->targetFps));
            _impl->Wait(frameStart + budget, false);
        }
    }
}

void Loop::Quit() noexcept
{
    _impl->quit = true;
}
bool Loop::IsQuitRequested() const noexcept
{
    return _impl->quit;
}

void Loop::Advance(double ms)
{
    if (_impl->mode != ClockMode::Manual)
        throw std::logic_error("Advance needs a loop with a manual clock.");
    if (!(ms >= 0))
        throw std::invalid_argument("The clock cannot go back.");
    _impl->pendingAdvanceMs = ms;
    RunFrame();
}

void Loop::RunFrames(int n)
{
    for (int i = 0; i < n; ++i)
        RunFrame();
}

void Loop::SetManualFrameStep(double ms)
{
    if (!(ms >= 0))
        throw std::invalid_argument("The frame step must not be negative.");
    _impl->frameStepMs = ms;
}

double Loop::ManualFrameStep() const noexcept
{
    return _impl->frameStepMs;
}

bool Loop::RunUntil(const std::function<bool()>& pred, double realTimeoutMs)
{
    return _impl->RunUntil(*this, pred, realTimeoutMs, true);
}

bool Loop::RunUntilClockHeld(const std::function<bool()>& pred, double realTimeoutMs)
{
    return _impl->RunUntil(*this, pred, realTimeoutMs, false);
}

bool Loop::Impl::RunUntil(Loop& loop, const std::function<bool()>& pred, double realTimeoutMs, bool clockFollows)
{
    auto start = Clock::now();
    auto last = start;
    if (pred())
        return true;
    for (;;) {
        auto now = Clock::now();
        if (mode == ClockMode::Manual)
            pendingAdvanceMs = clockFollows ? MsBetween(last, now) : 0.0;
        last = now;
        loop.RunFrame();
        if (pred())
            return true;
        if (MsBetween(start, Clock::now()) >= realTimeoutMs)
            return false;
        Wait(Clock::now() + std::chrono::milliseconds(1), true);
    }
}

} // namespace Platform
