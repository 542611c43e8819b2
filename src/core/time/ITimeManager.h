#pragma once

#include "src/core/util/DateTime.h"

namespace Orvane {

// The app's clock: app logic reads the time only here, never from the device.
class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    virtual DateTime UtcNow() const = 0;
    // The same instant in the device's time zone.
    virtual DateTime Now() const = 0;
};

} // namespace Orvane
