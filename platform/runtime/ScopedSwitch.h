#pragma once

#include "platform/runtime/EngineLog.h"

#include <functional>
#include <utility>

namespace Platform {

// Sets a process-wide switch for one scope and puts back the value it had, also when
// the scope is left early (a failed ASSERT in a test returns at once).
template <class T>
class [[nodiscard]] ScopedSwitch {
public:
    template <class Get, class Set>
    ScopedSwitch(Get get, Set set, T value) : _restore([set, previous = T(get())] { set(previous); })
    {
        set(std::move(value));
    }
    ~ScopedSwitch() { _restore(); }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

private:
    std::function<void()> _restore;
};

// Keeps expected error lines off stderr for one scope; callbacks still see them.
inline ScopedSwitch<bool> QuietDefaultLogSink()
{
    return ScopedSwitch<bool>(&EngineLog::IsDefaultSinkEnabled, &EngineLog::SetDefaultSinkEnabled, false);
}

} // namespace Platform
