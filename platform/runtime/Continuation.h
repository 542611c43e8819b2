#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace Platform {

// One piece of work waiting for a task or a frame: either a suspended coroutine
// or a plain callback. A continuation that is dropped without running destroys
// its coroutine, so abandoned work never leaks a frame nor resumes later.
class Continuation {
public:
    Continuation() noexcept = default;
    explicit Continuation(std::coroutine_handle<> handle) noexcept : _handle(handle) { }
    explicit Continuation(std::function<void()> fn) : _fn(std::move(fn)) { }

    Continuation(Continuation&& other) noexcept
        : _handle(std::exchange(other._handle, {})), _fn(std::exchange(other._fn, nullptr))
    {
    }

    Continuation& operator=(Continuation&& other) noexcept
    {
        if (this != &other) {
            Continuation old(std::move(*this));
            _handle = std::exchange(other._handle, {});
            _fn = std::exchange(other._fn, nullptr);
        }
        return *this;
    }

    Continuation(const Continuation&) = delete;
    Continuation& operator=(const Continuation&) = delete;

    ~Continuation()
    {
        if (_handle)
            std::exchange(_handle, {}).destroy();
    }

    explicit operator bool() const noexcept { return _handle || _fn; }
    bool IsCoroutine() const noexcept { return static_cast<bool>(_handle); }

    // Runs the work once; the continuation is empty afterwards.
    void Run()
    {
        if (_handle) {
            std::exchange(_handle, {}).resume();
        } else if (_fn) {
            auto fn = std::exchange(_fn, nullptr);
            fn();
        }
    }

    // Hands the coroutine over to the caller (for symmetric transfer).
    std::coroutine_handle<> ReleaseCoroutine() noexcept { return std::exchange(_handle, {}); }

private:
    std::coroutine_handle<> _handle;
    std::function<void()> _fn;
};

} // namespace Platform
