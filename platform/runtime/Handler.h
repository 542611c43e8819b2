#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

// Identity of a handler, for "remove then add" on events: an object, optionally
// together with one of its member functions.
class HandlerKey {
public:
    HandlerKey() noexcept = default;
    HandlerKey(const void* target) noexcept : _target(target) { }
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> HandlerKey(const T* target, Method method)
    noexcept : _target(target)
    {
        static_assert(sizeof(Method) <= sizeof(_method), "member pointer too large");
        std::memcpy(_method.data(), &method, sizeof(Method));
    }

    const void* Target() const noexcept { return _target; }
    bool operator==(const HandlerKey& other) const noexcept
    {
        return _target == other._target && _method == other._method;
    }

private:
    const void* _target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
};

// A callable with identity, like a C# delegate. Copies of one handler compare
// equal; a handler made from a key compares equal to any other with that key
// (Bind(this, &T::OnX) twice gives equal handlers). An empty handler is null.
template <class... Args>
class Handler {
public:
    using Function = std::function<void(Args...)>;

    Handler() noexcept = default;
    Handler(std::nullptr_t) noexcept { }

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Handler> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_v<F&, Args...>)
        Handler(F&& fn) // NOLINT(bugprone-forwarding-reference-overload): constrained above
        : _fn(std::make_shared<const Function>(std::forward<F>(fn)))
    {
    }

    Handler(HandlerKey key, Function fn) : _fn(std::make_shared<const Function>(std::move(fn))), _key(key), _keyed(true)
    {
    }

    template <class T, class R>
    static Handler Bind(T* target, R (T::*method)(Args...))
    {
        return Handler(HandlerKey(target, method),
                       [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
    }

    explicit operator bool() const noexcept { return _fn && *_fn; }

    void operator()(Args... args) const
    {
        if (_fn && *_fn)
            (*_fn)(std::forward<Args>(args)...);
    }

    bool operator==(const Handler& other) const noexcept
    {
        if (_keyed || other._keyed)
            return _keyed == other._keyed && _key == other._key;
        return _fn == other._fn;
    }

private:
    std::shared_ptr<const Function> _fn;
    HandlerKey _key;
    bool _keyed = false;
};

} // namespace Platform
