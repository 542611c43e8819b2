/*
 * Carries a cancel request from a source to the callbacks registered on its tokens. Source and
 * tokens share one CancellationState, which holds the flags, the callbacks and the links to parent
 * tokens. Cancelling sets the flag and takes the callbacks out under the lock, then runs them
 * without it. Registrations, links and timers refer to the state weakly, so none of them keeps it
 * alive.
 */
#include "platform/runtime/Cancellation.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TaskState.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Platform {

namespace detail {

// Both flags only ever go from false to true. They are written under the mutex but are atomic, so
// tokens can poll them without locking.
class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    std::atomic<bool> canceled{false};
    std::atomic<bool> disposed{false};

    // The end of the source's life cancels even a disposed source: whoever holds
    // the token must stop with the owner.
    bool Cancel(bool evenIfDisposed = false)
    {
        // Callbacks are moved out and run after the lock is released, because they may call
        // Register or Unregister on this same state, and std::mutex is not recursive.
        std::vector<std::pair<std::uint64_t, std::function<void()>>> toRun;
        std::vector<Subscription> oldLinks; // no longer needed once cancelled
        {
            std::lock_guard lock(mutex);
            // A second Cancel stops here, so each callback runs at most once.
            if (canceled.load() || (disposed.load() && !evenIfDisposed))
                return false;
            canceled.store(true, std::memory_order_release);
            toRun.swap(callbacks);
            links.swap(oldLinks);
        }
        // Newest first: callbacks registered as 1, 2, 3 run as 3, 2, 1. One that throws is logged
        // and the rest still run.
        for (auto it = toRun.rbegin(); it != toRun.rend(); ++it) {
            try {
                it->second();
            } catch (...) {
                EngineLog::LogException(std::current_exception());
            }
        }
        return true;
    }

    // Returns 0 when cancellation already happened (fn ran at once).
    std::uint64_t Register(std::function<void()>& fn)
    {
        // Flag and list are handled under one lock, so a callback is either stored in time for
        // Cancel to take it or refused with 0. On 0, fn is left unmoved for the caller to run
        // outside the lock.
        std::lock_guard lock(mutex);
        if (canceled.load())
            return 0;
        std::uint64_t id = nextId++;
        callbacks.emplace_back(id, std::move(fn));
        return id;
    }

    void Unregister(std::uint64_t id)
    {
        std::function<void()> removed; // destroyed outside the lock
        std::lock_guard lock(mutex);
        // Finds nothing once Cancel has taken the list, so unregistering does not stop a callback
        // that is already due to run.
        for (auto it = callbacks.begin(); it != callbacks.end(); ++it)
            if (it->first == id) {
                removed = std::move(it->second);
                callbacks.erase(it);
                break;
            }
    }

    // Drops the links to parent tokens but keeps the callbacks, which the end of the source's life
    // still has to run.
    void Dispose()
    {
        std::vector<Subscription> dropped;
        {
            std::lock_guard lock(mutex);
            disposed.store(true, std::memory_order_release);
            dropped.swap(links);
        }
    }

    void AddLink(Subscription link)
    {
        std::lock_guard lock(mutex);
        links.push_back(std::move(link));
    }

private:
    std::mutex mutex;
    // Starts at 1, as Register returns 0 for "already cancelled".
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::vector<Subscription> links;
};

} // namespace detail

bool CancellationToken::IsCancellationRequested() const noexcept
{
    return _state && _state->canceled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
        throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const
{
    if (!_state || !fn)
        return {};
    std::uint64_t id = _state->Register(fn);
    if (id == 0) {
        // Runs on the calling thread, and an exception reaches the caller instead of the log.
        fn();
        return {};
    }
    std::weak_ptr<detail::CancellationState> weak = _state;
    return CancellationRegistration([weak, id] {
        if (auto state = weak.lock())
            state->Unregister(id);
    });
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) { }

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::move(other._state))
{
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept
{
    // Without this check a self-move would cancel the source's own state.
    if (this != &other) {
        End();
        _state = std::move(other._state);
    }
    return *this;
}

CancellationTokenSource::~CancellationTokenSource()
{
    End();
}

void CancellationTokenSource::End() noexcept
{
    // A moved-from source has no state and so nothing to end.
    if (!_state)
        return;
    // Waiters resume from the queue, after the owner of this source is gone.
    DeferredContinuations deferred;
    // Passing true reaches waiters even after an explicit Dispose.
    _state->Cancel(true);
    _state->Dispose();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::vector<CancellationToken> tokens)
{
    CancellationTokenSource source;
    std::weak_ptr<detail::CancellationState> weak = source._state;
    for (const CancellationToken& token : tokens) {
        // A token that was already cancelled runs its callback inside Register and so cancels this
        // source; the remaining tokens then don't matter.
        if (source.IsCancellationRequested())
            break;
        Subscription link = token.Register([weak] {
            if (auto state = weak.lock())
                state->Cancel();
        });
        // Tokens without a state, or already cancelled, give an inactive link that need not be
        // kept.
        if (link.IsActive())
            source._state->AddLink(std::move(link));
    }
    return source;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(CancellationToken first,
                                                                         CancellationToken second)
{
    return CreateLinkedTokenSource(std::vector<CancellationToken>{std::move(first), std::move(second)});
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept
{
    return _state && _state->canceled.load(std::memory_order_acquire);
}

bool CancellationTokenSource::IsDisposed() const noexcept
{
    return !_state || _state->disposed.load(std::memory_order_acquire);
}

void CancellationTokenSource::Cancel()
{
    // The local copy keeps the state alive while callbacks run, even if one of them destroys this
    // source.
    if (auto state = _state)
        state->Cancel();
}

void CancellationTokenSource::CancelAfter(double ms)
{
    CancelAfter(ms, DelayType::Realtime);
}

void CancellationTokenSource::CancelAfter(double ms, DelayType type)
{
    if (!_state || IsDisposed() || IsCancellationRequested())
        return;
    if (ms <= 0) {
        Cancel();
        return;
    }
    // The timer is not removed when the source ends; it then finds no state or one already
    // cancelled. A further call adds a timer instead of replacing the first: 100 and then 500
    // cancels after 100.
    std::weak_ptr<detail::CancellationState> weak = _state;
    auto cancel = [weak] {
        if (auto state = weak.lock())
            state->Cancel();
    };
    if (!MainThread::IsCurrent()) {
        // The loop's timers belong to the main thread: the timer starts there.
        MainThread::Post(Continuation(std::function<void()>([ms, type, cancel] {
            // The delay counts from the moment this runs on the main thread, not from the call.
            if (Loop* loop = Loop::Current())
                loop->AddTimer(ms, type, cancel);
        })));
        return;
    }
    Loop* loop = Loop::Current();
    if (!loop)
        throw std::logic_error("CancelAfter needs a live Loop.");
    loop->AddTimer(ms, type, cancel);
}

void CancellationTokenSource::Dispose()
{
    if (_state)
        _state->Dispose();
}

void CancellationTokenSource::CancelAndDispose()
{
    // Cancel must come first, since a disposed state ignores it.
    Cancel();
    Dispose();
}

} // namespace Platform
