/*
 * Derives the app's time from one server timestamp and a real-time counter. The constructor
 * settles the stored developer offsets and subscribes to the connection event; SynchronizeTime
 * then pins the base from which UtcNow counts, and Now converts the result to the device zone.
 * SlowUpdate compares local dates to raise the day change and does nothing until that base exists.
 */
#include "src/core/time/TimeManager.h"

#include "platform/device/PreferenceStore.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/util/DateExtensions.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Orvane {

namespace {

std::string TicksText(TimeSpan value)
{
    return std::to_string(value.Ticks());
}

// Accepts the text only when the whole of it is a number that fits: "12x", an empty string and an
// out-of-range value all give zero.
TimeSpan ParseTicks(const std::string& text)
{
    std::int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size())
        return TimeSpan::Zero();
    return TimeSpan(ticks);
}

} // namespace

TimeManager::TimeManager(InternetConnectionCheckManager& internetConnectionCheckManager,
                         StorageSystem::AppPreferences& appPreferences, Platform::PreferenceStore& preferenceStore,
                         const Platform::IClock& realtimeClock, const DeviceClock& deviceClock)
    : _appPreferences(appPreferences), _preferenceStore(preferenceStore), _realtimeClock(realtimeClock),
      _deviceClock(deviceClock)
{
    if (!KeepBetweenLaunches())
        SetDebugOffset(TimeSpan::Zero());
    SetDebugOffset(DebugOffset() + NextSessionDebugOffset());
    // Must come after the line above, which still reads the pending offset; swapped, that offset
    // would be lost.
    SetNextSessionDebugOffset(TimeSpan::Zero());
    _synchronizeSubscription = internetConnectionCheckManager.OnInternetConnectionInitialized().Subscribe(
        [this](int timestamp) { SynchronizeTime(timestamp); });
}

DateTime TimeManager::UtcNow() const
{
    if (!_startupTimeUTC)
        return _deviceClock.UtcNow();
    // Double precision: in single precision the elapsed time would lose whole seconds
    // after a few days of real time.
    const double elapsedSeconds = _realtimeClock.RealtimeSinceStartup() - _realtimeSecondsOffset;
    // Rounds instead of truncating, so a product a hair under a whole tick does not lose that
    // tick.
    const auto elapsedTicks = static_cast<std::int64_t>(std::llround(elapsedSeconds * TimeSpan::TicksPerSecond));
    const DateTime result = *_startupTimeUTC + TimeSpan(elapsedTicks) + DebugOffset();
    return DateTime(result.Ticks(), DateTimeKind::Utc);
}

DateTime TimeManager::Now() const
{
    return _deviceClock.ToLocal(UtcNow());
}

void TimeManager::SynchronizeTime(int timestamp)
{
    if (_startupTimeUTC)
        return;
    const DateTime server = DateExtensions::FromUnixTimeSeconds(timestamp);
    _startupTimeUTC = DateTime(server.Ticks(), DateTimeKind::Utc);
    // Subtracting this makes the elapsed time start at zero: synchronised at 50 ms, a read at 1550
    // ms adds 1500 ms to the server time.
    _realtimeSecondsOffset = _realtimeClock.RealtimeSinceStartup();
}

void TimeManager::SlowUpdate()
{
    if (!_startupTimeUTC)
        return;
    const DateTime today = Now().Date();
    // The first synchronised pass only records the date, so the comparison below finds no
    // difference and raises nothing.
    if (!_currentDate)
        _currentDate = today;
    if (today != *_currentDate) {
        // Stored before the event is raised, so a listener that leads back here sees the new date
        // and does not raise it twice.
        _currentDate = today;
        _onDayInRuntimeChanged.Invoke();
    }
}

void TimeManager::SetDebugOffset(TimeSpan value)
{
    _appPreferences.SetString(DebugOffsetKey, TicksText(value));
}

TimeSpan TimeManager::NextSessionDebugOffset() const
{
    return ParseTicks(_preferenceStore.GetString(NextSessionDebugOffsetKey, "0"));
}

void TimeManager::SetNextSessionDebugOffset(TimeSpan value)
{
    _appPreferences.SetString(NextSessionDebugOffsetKey, TicksText(value));
}

bool TimeManager::KeepBetweenLaunches() const
{
    return _appPreferences.GetBool(KeepBetweenLaunchesKey, true);
}

void TimeManager::SetKeepBetweenLaunches(bool value)
{
    _appPreferences.SetBool(KeepBetweenLaunchesKey, value);
}

} // namespace Orvane
