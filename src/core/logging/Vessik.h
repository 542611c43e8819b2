#pragma once

#include <exception>
#include <string>
#include <string_view>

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

enum class VessikLevel { Info, Warning, Error };

class Vessik {
public:
    static constexpr std::string_view DefaultLogChannel = "DefaultLogChannel";

    static void Log(std::string_view message, std::string_view channel = DefaultLogChannel);
    static void LogWarning(std::string_view message, std::string_view channel = DefaultLogChannel);
    static void LogError(std::string_view message, std::string_view channel = DefaultLogChannel);
    static void LogError(const std::exception& exception, std::string_view channel = DefaultLogChannel);

    // Six upper-case hex digits (RRGGBB), stable for a text within a run; thread-safe.
    static std::string GetColorStringFor(std::string_view text);

    // Logs whatever the switches say; the macros call it once their switch is on.
    static void Emit(VessikLevel level, std::string_view message,
                     std::string_view channel = DefaultLogChannel);
    static void Emit(VessikLevel level, const std::exception& exception,
                     std::string_view channel = DefaultLogChannel);

    // Never defined: only named inside sizeof so that disabled macros still type-check
    // their arguments (and count variables as used) without evaluating them.
    static int Unevaluated(std::string_view message, std::string_view channel = DefaultLogChannel);
    static int Unevaluated(const std::exception& exception,
                           std::string_view channel = DefaultLogChannel);
};

} // namespace Orvane::Logging

namespace Orvane {
using Logging::Vessik;
}

#define VESSIK_DISCARDED_(...) ((void)sizeof(::Orvane::Logging::Vessik::Unevaluated(__VA_ARGS__)))

#if defined(LOG_MESSAGES)
#define VESSIK_LOG(...) ::Orvane::Logging::Vessik::Emit(::Orvane::Logging::VessikLevel::Info, __VA_ARGS__)
#else
#define VESSIK_LOG(...) VESSIK_DISCARDED_(__VA_ARGS__)
#endif

#if defined(LOG_WARNINGS)
#define VESSIK_LOG_WARNING(...) \
    ::Orvane::Logging::Vessik::Emit(::Orvane::Logging::VessikLevel::Warning, __VA_ARGS__)
#else
#define VESSIK_LOG_WARNING(...) VESSIK_DISCARDED_(__VA_ARGS__)
#endif

#if defined(LOG_ERRORS)
#define VESSIK_LOG_ERROR(...) \
    ::Orvane::Logging::Vessik::Emit(::Orvane::Logging::VessikLevel::Error, __VA_ARGS__)
#else
#define VESSIK_LOG_ERROR(...) VESSIK_DISCARDED_(__VA_ARGS__)
#endif
