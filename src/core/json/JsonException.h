#pragma once

#include <stdexcept>
#include <string>

namespace Orvane::Json {

// Text that is not JSON at all (as opposed to a member of an unexpected type, which is
// logged and skipped).
class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Orvane::Json
