#pragma once

#include <functional>
#include <utility>

namespace Platform {

// Ends a registration (event handler, phase handler, cancellation callback)
// when reset or destroyed. Movable, not copyable; an empty one does nothing.
class Subscription {
public:
    Subscription() noexcept = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) { }
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) { }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (auto fn = std::exchange(_unsubscribe, nullptr))
            fn();
    }
    // Forgets the registration without ending it.
    void Release() noexcept { _unsubscribe = nullptr; }
    bool IsActive() const noexcept { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

} // namespace Platform
