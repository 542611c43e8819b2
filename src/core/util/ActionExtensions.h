/*
 * Static helpers that test a std::function before calling it, so callers need no check of their
 * own.
 */
#pragma once

#include <functional>
#include <utility>

namespace Orvane {

// Calls optional callbacks; an empty callback is skipped silently.
class ActionExtensions final {
public:
    static void CallIfNotNull(const std::function<void()>& callback)
    {
        if (callback)
            callback();
    }

    // T comes from the callback and V from the value, so the two may differ as long as V converts
    // to T. With an empty callback the value is not moved from.
    template <class T, class V>
    static void CallIfNotNull(const std::function<void(T)>& callback, V&& value)
    {
        if (callback)
            callback(std::forward<V>(value));
    }

    static void CallWithTrueIfNotNull(const std::function<void(bool)>& callback) { CallIfNotNull(callback, true); }
    static void CallWithFalseIfNotNull(const std::function<void(bool)>& callback) { CallIfNotNull(callback, false); }
};

} // namespace Orvane
