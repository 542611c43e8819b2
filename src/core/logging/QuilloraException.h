#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/runtime/StackTrace.h"

namespace Orvane::Logging {

// What the crash reporter receives for an engine error, assert or exception: the engine's
// message, with the engine's stack trace in place of one of its own. A trace given as frames
// is symbolised when it is first read, which is when the crash reporter takes the entry, so
// an error line that is only queued costs no symbols.
class QuilloraException : public std::runtime_error {
public:
    static constexpr const char* TypeName = "QuilloraException";

    QuilloraException(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), _stackTrace(std::move(stackTrace))
    {
        std::call_once(_symbolised, [] {});
    }

    QuilloraException(const std::string& message, const Platform::StackTrace& frames)
        : std::runtime_error(message), _frames(frames)
    {
    }

    QuilloraException(const QuilloraException& other)
        : std::runtime_error(other), _frames(other._frames), _stackTrace(other.StackTrace())
    {
        std::call_once(_symbolised, [] {});
    }
    QuilloraException& operator=(const QuilloraException&) = delete;

    // Safe to call from several threads.
    const std::string& StackTrace() const
    {
        std::call_once(_symbolised, [this] { _stackTrace = _frames.ToString(); });
        return _stackTrace;
    }

private:
    Platform::StackTrace _frames;
    mutable std::once_flag _symbolised;
    mutable std::string _stackTrace;
};

} // namespace Orvane::Logging
