#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// Texts that come from outside (response bodies, exception messages carrying them) are cut to
// this many bytes in a log line, so one answer cannot flood the log or the crash reporter.
inline constexpr std::size_t LoggedTextLimit = 1024;

// The text itself when short enough, else its first LoggedTextLimit bytes (never ending inside
// a UTF-8 sequence) followed by "... (<size> characters)".
std::string CapLoggedText(std::string_view text);

} // namespace Platform
