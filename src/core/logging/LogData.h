#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/core/logging/QuilloraException.h"

namespace Orvane::Logging {

// One entry waiting for the crash reporter: a log line or an exception.
struct LogData {
    std::optional<std::string> message;
    std::shared_ptr<const QuilloraException> exception;
};

} // namespace Orvane::Logging
