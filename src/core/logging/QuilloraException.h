#pragma once

#include <stdexcept>
#include <string>

namespace Orvane::Logging {

// What the crash reporter receives for an engine error, assert or exception: the engine's
// message, with the engine's stack trace in place of one of its own.
class QuilloraException : public std::runtime_error {
public:
    static constexpr const char* TypeName = "QuilloraException";

    QuilloraException(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), _stackTrace(std::move(stackTrace))
    {
    }

    const std::string& StackTrace() const noexcept { return _stackTrace; }

private:
    std::string _stackTrace;
};

} // namespace Orvane::Logging
