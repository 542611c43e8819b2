#pragma once

#include <memory>

namespace Platform {

// A non-owning pointer to a node or component that reads as empty once its target is gone, so
// async code and tweens never touch a destroyed object.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target, std::weak_ptr<void> alive) : _target(target), _alive(std::move(alive)) {}

    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return _alive.expired(); }

    template <class U>
    WeakRef<U> Cast() const
    {
        return WeakRef<U>(dynamic_cast<U*>(Get()), _alive);
    }

private:
    T* _target = nullptr;
    std::weak_ptr<void> _alive;
};

} // namespace Platform
