#pragma once

#include "src/core/util/DateTime.h"

#include <string>

namespace Orvane {

class TimeFormatExtensions final {
public:
    TimeFormatExtensions() = delete;

    // "yyyy-MM-dd HH:mm:ss UTC", the value as given (no zone conversion).
    static std::string FormatForAnalytics(DateTime dateTime);
};

} // namespace Orvane
