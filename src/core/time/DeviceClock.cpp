/*
 * Reads the system clock as UTC in ticks of 100 ns and converts UTC times to the device's zone.
 */
#include "src/core/time/DeviceClock.h"

#include "src/core/json/DateTimeFormats.h"

#include <chrono>

namespace Orvane {

namespace {
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
}

DateTime DeviceClock::UtcNow() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // One second makes 10,000,000 ticks.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime DeviceClock::ToLocal(DateTime utc) const
{
    // The kind is set to Utc whatever the argument carried; its ticks count as UTC.
    return Json::DateTimeFormats::ToLocal(DateTime(utc.Ticks(), DateTimeKind::Utc));
}

const DeviceClock& DeviceClock::System()
{
    static const DeviceClock clock;
    return clock;
}

} // namespace Orvane
