#pragma once

#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/Subscription.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Platform {

enum class DelayType;

namespace detail {
class CancellationState;
}

// Ends a Register call when reset or destroyed.
using CancellationRegistration = Subscription;

// Observes one CancellationTokenSource; copyable. The default token (None)
// can never be cancelled.
class CancellationToken {
public:
    CancellationToken() noexcept = default;
    static CancellationToken None() noexcept { return {}; }

    bool CanBeCanceled() const noexcept { return static_cast<bool>(_state); }
    bool IsCancellationRequested() const noexcept;
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs fn when cancellation is requested, on the thread that cancels; at
    // once when it already was. Callbacks run newest first.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> fn) const;

    bool operator==(const CancellationToken& other) const noexcept { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) noexcept : _state(std::move(state)) { }
    std::shared_ptr<detail::CancellationState> _state;
};

// Owns a cancellation signal. Destroying the source (or moving another one
// into it) cancels its tokens and disposes it, so a component's source is the
// lifetime guard of the work it started: that work ends with the component.
// Dispose alone stops links and pending CancelAfter without cancelling; after
// it, Cancel is ignored (destruction still cancels). Cancel may be called from
// any thread; callbacks run synchronously inside it. CancelAfter from another
// thread starts its timer on the main thread.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource();

    // A source that is cancelled as soon as any of the tokens is.
    static CancellationTokenSource CreateLinkedTokenSource(std::vector<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(CancellationToken first, CancellationToken second);

    CancellationToken Token() const noexcept { return CancellationToken(_state); }
    bool IsCancellationRequested() const noexcept;
    bool IsDisposed() const noexcept;

    void Cancel();
    // Cancels once the live loop's clock has run ms further (real time by default).
    void CancelAfter(double ms);
    void CancelAfter(double ms, DelayType type);
    void Dispose();
    void CancelAndDispose();

private:
    void End() noexcept;

    std::shared_ptr<detail::CancellationState> _state;
};

} // namespace Platform
