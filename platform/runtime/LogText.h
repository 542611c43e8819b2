#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace Platform {

// Texts that come from outside (response bodies, exception messages carrying them) are cut to
// this many bytes in a log line, so one answer cannot flood the log or the crash reporter.
inline constexpr std::size_t LoggedTextLimit = 1024;

// The text itself when short enough, else its first LoggedTextLimit bytes (never ending inside
// a UTF-8 sequence) followed by "... (<size> characters)".
std::string CapLoggedText(std::string_view text);

// The readable name of a mangled type name ("std::runtime_error").
std::string DemangledTypeName(const char* name);

// A caught exception as a log line shows it: its message capped, or, when it has none, its
// type, so a line never ends in an empty "Exception:".
std::string ExceptionText(const std::exception& exception);

// What a log line says of a failure caught without an exception object (catch (...)).
inline constexpr std::string_view UnknownErrorText = "unknown error";

} // namespace Platform
