#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace Orvane::Network {

// The failure of a back-end call: the HTTP status (-1 when no response arrived) and the
// response body, when there was one, as the message.
class NetworkException : public std::runtime_error {
public:
    NetworkException(int statusCode, std::optional<std::string> message)
        : std::runtime_error(message.value_or("")), statusCode(statusCode), _hasMessage(message.has_value())
    {
    }
    NetworkException(int statusCode, std::optional<std::string> message, std::exception_ptr innerException)
        : NetworkException(statusCode, std::move(message))
    {
        _innerException = std::move(innerException);
    }

    int statusCode;

    bool HasMessage() const noexcept { return _hasMessage; }
    std::exception_ptr InnerException() const noexcept { return _innerException; }

    static constexpr int NoResponseStatusCode = -1;

private:
    bool _hasMessage;
    std::exception_ptr _innerException;
};

} // namespace Orvane::Network
