#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/IClock.h"
#include "platform/runtime/Subscription.h"
#include "src/core/time/DeviceClock.h"
#include "src/core/time/ISlowUpdate.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

#include <optional>
#include <string>

namespace Platform {
class PreferenceStore;
}

namespace Orvane {

class InternetConnectionCheckManager;

namespace StorageSystem {
class AppPreferences;
}

// The app's clock: the device clock until the first ping with the back end's time,
// then that time plus the real time elapsed since, whatever the device clock does.
class TimeManager : public ITimeManager, public ISlowUpdate {
public:
    static constexpr const char* DebugOffsetKey = "debug_time_offset";
    static constexpr const char* NextSessionDebugOffsetKey = "next_session_debug_time_offset";
    static constexpr const char* KeepBetweenLaunchesKey = "debug_time_keep_between_launches";

    TimeManager(InternetConnectionCheckManager& internetConnectionCheckManager,
                StorageSystem::AppPreferences& appPreferences, Platform::PreferenceStore& preferenceStore,
                const Platform::IClock& realtimeClock, const DeviceClock& deviceClock = DeviceClock::System());
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    DateTime UtcNow() const override;
    DateTime Now() const override;
    // For callers that may run before the first synchronisation.
    DateTime UtcNowInitNotCritical() const { return UtcNow(); }

    // Sets the clock from the back end's time (seconds since 1970 UTC); only the first call counts.
    void SynchronizeTime(int timestamp);
    bool IsSynchronized() const { return _startupTimeUTC.has_value(); }

    void SlowUpdate() override;
    Platform::Event<>& OnDayInRuntimeChanged() { return _onDayInRuntimeChanged; }

    // Developer offsets. Reading DebugOffset always gives zero, so it never moves the clock.
    TimeSpan DebugOffset() const { return TimeSpan::Zero(); }
    void SetDebugOffset(TimeSpan value);
    TimeSpan NextSessionDebugOffset() const;
    void SetNextSessionDebugOffset(TimeSpan value);
    bool KeepBetweenLaunches() const;
    void SetKeepBetweenLaunches(bool value);

private:
    StorageSystem::AppPreferences& _appPreferences;
    Platform::PreferenceStore& _preferenceStore;
    const Platform::IClock& _realtimeClock;
    const DeviceClock& _deviceClock;
    std::optional<DateTime> _startupTimeUTC;
    double _realtimeSecondsOffset = 0;
    std::optional<DateTime> _currentDate;
    Platform::Event<> _onDayInRuntimeChanged;
    Platform::Subscription _synchronizeSubscription;
};

} // namespace Orvane
