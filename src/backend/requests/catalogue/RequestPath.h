#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Orvane::Protocol {

// Builds request paths from their templates.
class RequestPath final {
public:
    RequestPath() = delete;

    // Replaces "{0}", "{1}", ... by the ids of that position in decimal.
    static std::string Format(std::string_view pathTemplate, std::initializer_list<std::int64_t> ids);

    // Text that becomes exactly one path segment: every byte outside the unreserved set
    // (letters, digits, "-", "_", ".", "~") is percent-encoded, and so are the dots of a
    // "." or ".." segment, so a server-supplied id cannot reach another endpoint.
    static std::string Segment(std::string_view text);
};

} // namespace Orvane::Protocol
