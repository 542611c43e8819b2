#pragma once

#include "src/core/util/DateTime.h"

namespace Orvane {

// The device's wall clock and time zone. A separate seam so that tests can move the
// device clock and the zone without touching the process environment.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual DateTime UtcNow() const;
    virtual DateTime ToLocal(DateTime utc) const;

    // The system clock and zone.
    static const DeviceClock& System();
};

} // namespace Orvane
