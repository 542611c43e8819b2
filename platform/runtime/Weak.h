#pragma once

#include <memory>

namespace Platform {

// Base (or member) of an object that async code may outlive: Weak<T> handles
// to it report IsAlive() false once it is destroyed. Copies get their own life.
class Trackable {
public:
    Trackable() : _life(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) noexcept { return *this; }
    ~Trackable() = default;

    std::weak_ptr<void> Life() const noexcept { return _life; }

private:
    std::shared_ptr<char> _life;
};

// A liveness handle: never keeps the object alive, tells whether it still is.
// Main thread only (the object may die right after a check on another thread).
template <class T>
class Weak {
public:
    Weak() noexcept = default;
    Weak(std::nullptr_t) noexcept {}
    // For objects deriving from Trackable.
    Weak(T* object) : _object(object)
    {
        if (object)
            _life = static_cast<const Trackable&>(*object).Life();
    }
    // For objects owned by a shared_ptr.
    Weak(const std::shared_ptr<T>& object) : _object(object.get()), _life(object) {}

    bool IsAlive() const noexcept { return _object && !_life.expired(); }
    explicit operator bool() const noexcept { return IsAlive(); }
    // The object, or null once it is gone.
    T* Get() const noexcept { return IsAlive() ? _object : nullptr; }
    T* operator->() const noexcept { return Get(); }

private:
    T* _object = nullptr;
    std::weak_ptr<void> _life;
};

template <class T>
bool IsAlive(const Weak<T>& handle) noexcept
{
    return handle.IsAlive();
}

} // namespace Platform
