#pragma once

#include "platform/runtime/StackTrace.h"
#include "platform/runtime/Subscription.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogType { Error, Assert, Warning, Log, Exception };

// The engine's log. Every entry goes to the callbacks, on the thread that
// logged it, and to the default sink (stderr: warnings and worse; info lines
// only when verbose). Callable from any thread.
class EngineLog {
public:
    // The stack trace comes as captured frames; a callback that takes it as text symbolises it.
    using Callback = std::function<void(const std::string& message, const StackTrace& stackTrace, LogType type)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssert(std::string_view message);
    // Message "<type>: <what>", as an exception entry; the what() text capped (CapLoggedText).
    static void LogException(const std::exception& exception);
    static void LogException(std::exception_ptr exception);
    static void Write(LogType type, std::string_view message);

    static void SetStackTraceLogType(LogType type, StackTraceLogType stackTrace);
    static StackTraceLogType GetStackTraceLogType(LogType type);

    // A callback that logs re-entrantly reaches only the default sink; one that
    // throws is ignored. Ending the subscription waits for other threads still
    // inside the callback, so its owner may go away right after.
    [[nodiscard]] static Subscription AddCallback(Callback callback);

    static void SetVerbose(bool verbose);
    static void SetDefaultSinkEnabled(bool enabled);
    static bool IsDefaultSinkEnabled();

    // "<type>: <what>" for an exception object, the what() text capped.
    static std::string Describe(const std::exception_ptr& exception);
};

} // namespace Platform
