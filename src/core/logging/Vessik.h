#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Handler.h"
#include "platform/runtime/Subscription.h"

// Build switches, as compile definitions (e.g. CMAKE_CXX_FLAGS="-DLOG_MESSAGES -DLOG_WARNINGS -DLOG_ERRORS"):
//   LOG_MESSAGES  enables Log / VESSIK_LOG
//   LOG_WARNINGS  enables LogWarning / VESSIK_LOG_WARNING
//   LOG_ERRORS    enables LogError / VESSIK_LOG_ERROR
// With none of them defined the shipped configuration applies: errors only.
// The VESSIK_* macros follow the switches of the file that uses them, and a disabled macro
// does not evaluate its arguments; the Vessik:: functions follow the switches the library
// was built with and always evaluate their arguments, so hot or costly call sites use the macros.
#if !defined(LOG_MESSAGES) && !defined(LOG_WARNINGS) && !defined(LOG_ERRORS)
#define LOG_ERRORS
#endif

namespace Orvane::Logging {

class Vessik {
public:
    static constexpr std::string_view DefaultLogChannel = "DefaultLogChannel";

    // Message type, message, channel; raised on the logging thread before the line is written.
    using MessageHandler = Platform::Handler<Platform::LogType, const std::string&, const std::string&>;

    static void Log(std::string_view message, std::string_view channel = DefaultLogChannel);
    static void LogWarning(std::string_view message, std::string_view channel = DefaultLogChannel);
    static void LogError(std::string_view message, std::string_view channel = DefaultLogChannel);
    static void LogError(const std::exception& exception, std::string_view channel = DefaultLogChannel);

    // The logMessageReceived event; thread-safe, unlike a plain Platform::Event.
    [[nodiscard]] static Platform::Subscription SubscribeLogMessageReceived(MessageHandler handler);

    // Six upper-case hex digits (RRGGBB), stable for a text within a run; thread-safe.
    static std::string GetColorStringFor(std::string_view text);
    // The colour for a 32-bit hash code: hue |hash| / 2^31, saturation 0.7, value 1.
    static std::string GetColorStringForHash(std::int32_t hashCode);

    // Logs whatever the switches say; the macros call it once their switch is on.
    // Raises the event, then writes "[channel] message" to the engine log.
    static void Emit(Platform::LogType type, std::string_view message, std::string_view channel = DefaultLogChannel);
    static void Emit(Platform::LogType type, const std::exception& exception,
                     std::string_view channel = DefaultLogChannel);

    // Never defined: only named inside sizeof so that disabled macros still type-check
    // their arguments (and count variables as used) without evaluating them.
    static int Unevaluated(std::string_view message, std::string_view channel = DefaultLogChannel);
    static int Unevaluated(const std::exception& exception, std::string_view channel = DefaultLogChannel);
};

} // namespace Orvane::Logging

namespace Orvane {
using Logging::Vessik;
}

#define VESSIK_DISCARDED_(...) ((void)sizeof(::Orvane::Logging::Vessik::Unevaluated(__VA_ARGS__)))

#if defined(LOG_MESSAGES)
#define VESSIK_LOG(...) ::Orvane::Logging::Vessik::Emit(::Platform::LogType::Log, __VA_ARGS__)
#else
#define VESSIK_LOG(...) VESSIK_DISCARDED_(__VA_ARGS__)
#endif

#if defined(LOG_WARNINGS)
#define VESSIK_LOG_WARNING(...) ::Orvane::Logging::Vessik::Emit(::Platform::LogType::Warning, __VA_ARGS__)
#else
#define VESSIK_LOG_WARNING(...) VESSIK_DISCARDED_(__VA_ARGS__)
#endif

#if defined(LOG_ERRORS)
#define VESSIK_LOG_ERROR(...) ::Orvane::Logging::Vessik::Emit(::Platform::LogType::Error, __VA_ARGS__)
#else
#define VESSIK_LOG_ERROR(...) VESSIK_DISCARDED_(__VA_ARGS__)
#endif
