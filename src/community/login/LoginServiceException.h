#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orvane::Login {

// A failure the sign-in provider reported (the user's choice failed, the provider refused).
class LoginServiceException : public std::runtime_error {
public:
    LoginServiceException() : std::runtime_error("The sign-in provider failed") { }
    explicit LoginServiceException(const std::string& message) : std::runtime_error(message) { }
    LoginServiceException(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), _innerException(std::move(innerException))
    {
    }

    std::exception_ptr InnerException() const noexcept { return _innerException; }

private:
    std::exception_ptr _innerException;
};

} // namespace Orvane::Login
