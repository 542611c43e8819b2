#pragma once

#include <string_view>

#include "src/core/util/DateTime.h"

namespace Orvane::Series {

// A label counting down to an end time.
class ITimeLeftLabel {
public:
    // A countdown badge on its own, for views that make their label themselves.
    static constexpr std::string_view TemplatePath = "Labels/TimeLeft";

    virtual ~ITimeLeftLabel() = default;
    virtual void SetEndTime(DateTime endTime) = 0;
};

} // namespace Orvane::Series
