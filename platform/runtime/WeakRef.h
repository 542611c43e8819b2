#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

namespace Platform {

// Base (or member) of an object that async code may outlive: WeakRef handles to it read as
// empty once it is destroyed. Copies get their own life. The life is made on first request,
// so objects nobody watches cost nothing; main thread only.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) noexcept { }
    // Keeps its own life, so assigning (also to itself) changes nothing.
    Trackable& operator=(const Trackable&) noexcept { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
    ~Trackable() = default;

    std::weak_ptr<void> Life() const
    {
        if (!_life)
            _life = std::make_shared<char>(0);
        return _life;
    }

private:
    mutable std::shared_ptr<char> _life;
};

// A non-owning pointer that reads as empty once its target is gone, so async code and tweens
// never touch a destroyed object. Main thread only (the object may die right after a check on
// another thread).
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept { }
    WeakRef(T* target, std::weak_ptr<void> alive) noexcept : _target(target), _alive(std::move(alive)) { }
    // For objects deriving from Trackable.
    WeakRef(T* target) requires std::derived_from<T, Trackable> : _target(target)
    {
        if (target)
            _alive = static_cast<const Trackable&>(*target).Life();
    }
    // For objects owned by a shared_ptr.
    WeakRef(const std::shared_ptr<T>& target) noexcept : _target(target.get()), _alive(target) { }

    bool IsAlive() const noexcept { return _target && !_alive.expired(); }
    bool Expired() const noexcept { return _alive.expired(); }
    explicit operator bool() const noexcept { return IsAlive(); }
    // The target, or null once it is gone.
    T* Get() const noexcept { return _alive.expired() ? nullptr : _target; }
    T* operator->() const noexcept { return Get(); }

    template <class U>
    WeakRef<U> Cast() const
    {
        return WeakRef<U>(dynamic_cast<U*>(Get()), _alive);
    }

private:
    T* _target = nullptr;
    std::weak_ptr<void> _alive;
};

// The short name async code uses for the same handle.
template <class T>
using Weak = WeakRef<T>;

template <class T>
bool IsAlive(const WeakRef<T>& handle) noexcept
{
    return handle.IsAlive();
}

} // namespace Platform
