#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// Raised by awaiting a cancelled task or a cancelled token.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") { }
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) { }
};

} // namespace Platform
