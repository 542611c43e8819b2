#pragma once

#include "src/core/util/DateTime.h"

namespace Orvane::Series {

// A label counting down to an end time.
class ITimeLeftLabel {
public:
    virtual ~ITimeLeftLabel() = default;
    virtual void SetEndTime(DateTime endTime) = 0;
};

} // namespace Orvane::Series
