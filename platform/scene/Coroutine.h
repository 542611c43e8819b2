#pragma once

#include <memory>

namespace Platform {

struct CoroutineState;

// Handle of a running engine coroutine, returned by Component::StartCoroutine. Empty when the
// coroutine could not start; stays valid to pass to StopCoroutine after the coroutine ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoroutineState> state) : _state(std::move(state)) { }

    // True while the coroutine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return !_state.expired(); }

private:
    friend class Scene;
    friend class Component;
    std::weak_ptr<CoroutineState> _state;
};

} // namespace Platform
