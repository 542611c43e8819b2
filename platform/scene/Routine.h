#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Platform {

// What an engine coroutine waits for between two steps.
struct YieldInstruction {
    enum class Kind { NextFrame, Frames, Seconds, SecondsRealtime, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double amount = 0.0;
};

struct WaitForNextFrame {
    operator YieldInstruction() const { return {YieldInstruction::Kind::NextFrame, 0.0}; }
};
struct WaitForFrames {
    int frames = 1;
    operator YieldInstruction() const { return {YieldInstruction::Kind::Frames, static_cast<double>(frames)}; }
};
// Scaled game time.
struct WaitForSeconds {
    double seconds = 0.0;
    operator YieldInstruction() const { return {YieldInstruction::Kind::Seconds, seconds}; }
};
// Real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    double seconds = 0.0;
    operator YieldInstruction() const { return {YieldInstruction::Kind::SecondsRealtime, seconds}; }
};
struct WaitForEndOfFrame {
    operator YieldInstruction() const { return {YieldInstruction::Kind::EndOfFrame, 0.0}; }
};

// An engine coroutine: a body that co_yields wait instructions (co_yield nullptr waits one
// frame) and is driven by the scene on behalf of its component. Distinct from Task: it has no
// result, and it stops with its component's node.
class Routine {
public:
    struct promise_type {
        YieldInstruction current;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(YieldInstruction instruction) noexcept
        {
            current = instruction;
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t) noexcept
        {
            current = WaitForNextFrame{};
            return {};
        }
        void return_void() noexcept { }
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) { }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) { }
    void Reset()
    {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

} // namespace Platform
