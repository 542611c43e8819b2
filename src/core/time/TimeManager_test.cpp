/*
 * Checks the clock, the once-per-second dispatcher, the sleep timeout and the analytics date text.
 * Time moves by hand: the tests advance the loop, answer the pings and set the device clock's
 * field, so expected values are exact. The time manager tests share a fixture that wires a real
 * connection checker to those doubles, while the dispatcher tests use a fixed time source and
 * record the calls made.
 */
#include "src/core/time/TimeManager.h"

#include "platform/device/PreferenceStore.h"
#include "platform/runtime/Loop.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/time/SlowUpdateDispatcher.h"
#include "src/core/time/TimeDoubles_testsupport.h"
#include "src/core/time/TimeFormatExtensions.h"
#include "src/core/util/DateExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace Orvane;
using Platform::Task;

namespace {

constexpr int ServerTimestamp = 1'709'622'489; // 2024-03-05 07:08:09 UTC

class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() { loop.SetManualFrameStep(0); }

    // Called by each test instead of the fixture, so that a test can first set the stored
    // preferences, the zone or the elapsed time that the constructor will meet.
    std::unique_ptr<TimeManager> Make()
    {
        return std::make_unique<TimeManager>(connection, preferences, store, loop, clock);
    }
    // The first successful ping, answered in 50 ms.
    void Ping(int timestamp)
    {
        // The check has to start first, because it creates the ping that Last() returns; the 50 ms
        // then pass before the answer.
        Task<> ping = connection.CheckInternetConnection(false);
        loop.Advance(50);
        pings.Last().answer.TrySetResult(timestamp);
    }

    // Declaration order matters: the connection checker and the preferences are built from members
    // above them, and are destroyed before them.
    Platform::Loop loop;
    Orvane::Testing::TestDevice device;
    Orvane::Testing::ManualPingSender pings;
    Orvane::Testing::ManualDeviceClock clock;
    InternetConnectionCheckManager connection{pings, device.info, loop};
    Platform::PreferenceStore store{device.temp.Path() / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
};

} // namespace

TEST_F(TimeManagerTest, DeviceClockUntilTheFirstTimestampThenServerTimePlusRealTime)
{
    auto time = Make();
    EXPECT_EQ(time->UtcNow(), clock.now);
    clock.now = clock.now + TimeSpan::FromHours(1);
    EXPECT_EQ(time->UtcNow(), clock.now) << "follows the device clock before synchronisation";

    // A day behind the device clock's starting date, so a result still taken from the device clock
    // cannot match by accident.
    Ping(ServerTimestamp - 3600 * 24);
    const DateTime server = DateExtensions::FromUnixTimeSeconds(ServerTimestamp - 3600 * 24);
    EXPECT_EQ(time->UtcNow(), server) << "no smoothing";
    EXPECT_EQ(time->UtcNow().Kind(), DateTimeKind::Utc);

    loop.Advance(1500);
    clock.now = clock.now + TimeSpan::FromHours(5);
    EXPECT_EQ(time->UtcNow(), server + TimeSpan::FromMilliseconds(1500)) << "the device clock no longer matters";

    // This ping itself advances the loop by 50 ms, hence 1500 + 50 = 1550 below, while its
    // timestamp, a day later than the first, is ignored.
    Ping(ServerTimestamp);
    EXPECT_EQ(time->UtcNow(), server + TimeSpan::FromMilliseconds(1550)) << "a second ping does not move the clock";
    EXPECT_EQ(time->UtcNowInitNotCritical(), time->UtcNow());
}

TEST_F(TimeManagerTest, ElapsedTimeKeepsMillisecondsAfterLongRuns)
{
    // The long run before synchronising makes the stored starting point large too. Near 1,000,000
    // s a float moves in steps of 0.0625 s, so single precision would fail the exact comparison
    // below.
    loop.Advance(1'000'000'123); // eleven days of real time before the first ping
    auto time = Make();
    time->SynchronizeTime(ServerTimestamp);
    loop.Advance(2'000'000'001);
    EXPECT_EQ(time->UtcNow() - DateExtensions::FromUnixTimeSeconds(ServerTimestamp),
              TimeSpan::FromMilliseconds(2'000'000'001));
}

TEST_F(TimeManagerTest, NowIsUtcNowInTheDeviceZone)
{
    clock.zoneOffset = TimeSpan::FromHours(3);
    auto time = Make();
    time->SynchronizeTime(ServerTimestamp);
    // 07:08:09 UTC becomes 10:08:09 local.
    EXPECT_EQ(time->Now(), DateExtensions::FromUnixTimeSeconds(ServerTimestamp) + TimeSpan::FromHours(3));
    EXPECT_EQ(time->Now().Kind(), DateTimeKind::Local);
}

TEST_F(TimeManagerTest, LocalMidnightRaisesTheDayChangeOnce)
{
    clock.zoneOffset = TimeSpan::FromHours(2);
    auto time = Make();
    int changes = 0;
    Platform::Subscription s = time->OnDayInRuntimeChanged().Subscribe([&] { ++changes; });
    time->SlowUpdate(); // not synchronised: nothing
    // 21:59:58 UTC is 23:59:58 local.
    time->SynchronizeTime(
        static_cast<int>(DateExtensions::ToUnixTimeSeconds(DateTime(2024, 3, 5, 21, 59, 58, 0, DateTimeKind::Utc))));
    EXPECT_EQ(changes, 0) << "synchronising never raises it";
    // This first synchronised pass stores 5 March as the current date, which later passes are
    // compared with.
    time->SlowUpdate();
    loop.Advance(1000);
    time->SlowUpdate();
    EXPECT_EQ(changes, 0);
    // The second step takes local time from 23:59:59 to 00:00:00 on 6 March, so the next pass is
    // the first to see a new date.
    loop.Advance(1000);
    time->SlowUpdate();
    EXPECT_EQ(changes, 1);
    // Later seconds of 6 March stay silent, because the new date was stored when the event was
    // raised.
    for (int i = 0; i < 3; ++i) {
        loop.Advance(1000);
        time->SlowUpdate();
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(TimeManagerTest, DeveloperOffsetsMoveToTheNextSessionWithoutMovingTheClock)
{
    const std::string hour = std::to_string(TimeSpan::FromHours(1).Ticks());
    // Both settings must end alike: 7 h stored and 1 h pending become 1 h stored and nothing
    // pending, whether or not the old offset was to be kept.
    for (bool keep : {true, false}) {
        preferences.SetString(TimeManager::DebugOffsetKey, std::to_string(TimeSpan::FromHours(7).Ticks()));
        preferences.SetString(TimeManager::NextSessionDebugOffsetKey, hour);
        preferences.SetBool(TimeManager::KeepBetweenLaunchesKey, keep);
        auto time = Make();
        // The offset read back is always zero, so the stored one only adds the next session's.
        EXPECT_EQ(store.GetString(TimeManager::DebugOffsetKey), hour);
        EXPECT_EQ(store.GetString(TimeManager::NextSessionDebugOffsetKey), "0");
        EXPECT_EQ(time->DebugOffset(), TimeSpan::Zero());
        time->SynchronizeTime(ServerTimestamp);
        EXPECT_EQ(time->UtcNow(), DateExtensions::FromUnixTimeSeconds(ServerTimestamp));
    }
    // The constructor parses this text as zero and then overwrites it with "0"; the check reads
    // the value back after that.
    store.SetString(TimeManager::NextSessionDebugOffsetKey, "not a number");
    EXPECT_EQ(Make()->NextSessionDebugOffset(), TimeSpan::Zero());
}

namespace {

// Both readings return the same public field, so a test moves time by assigning to it.
class FixedTime : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    DateTime now{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Local)};
};

// Records its name before it may throw, so a failing call still shows in the list. The failures
// field holds how many of the coming calls will throw.
class RecordingSlowUpdate : public ISlowUpdate {
public:
    RecordingSlowUpdate(std::string name, std::vector<std::string>& calls) : _name(std::move(name)), _calls(calls) { }
    void SlowUpdate() override
    {
        _calls.push_back(_name);
        if (failures > 0) {
            --failures;
            throw std::runtime_error("slow update failed");
        }
    }
    int failures = 0;

private:
    std::string _name;
    std::vector<std::string>& _calls;
};

} // namespace

TEST(SlowUpdateDispatcher, RunsEveryServiceOncePerClockSecond)
{
    FixedTime time;
    std::vector<std::string> calls;
    RecordingSlowUpdate a("a", calls), b("b", calls);
    SlowUpdateDispatcher dispatcher(time, {&a, &b});
    dispatcher.Tick(); // the first tick always runs a pass
    // 07:08:09.999 is still the second of the first pass, so this tick is skipped. One more
    // millisecond reaches 07:08:10 and runs a pass, and the tick right after that is skipped
    // again.
    time.now = time.now + TimeSpan::FromMilliseconds(999);
    dispatcher.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    time.now = time.now + TimeSpan::FromMilliseconds(1);
    dispatcher.Tick();
    dispatcher.Tick();
    // Same time of day on another date is another second.
    time.now = time.now + TimeSpan::FromDays(1);
    dispatcher.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

TEST(SlowUpdateDispatcher, AThrowingServiceEndsThePassAndTheNextFrameRepeatsIt)
{
    FixedTime time;
    std::vector<std::string> calls;
    RecordingSlowUpdate a("a", calls), b("b", calls);
    a.failures = 1;
    SlowUpdateDispatcher dispatcher(time, {&a, &b});
    // The first service records its call and throws, so the second is not reached and no time is
    // stored. The next tick repeats the pass from the start; the third finds that second done,
    // which leaves a, a, b.
    EXPECT_THROW(dispatcher.Tick(), std::runtime_error);
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(SleepTimeoutManager, ScreenStaysAwakeUntilEveryBlockerIsGone)
{
    Orvane::Testing::TestDevice device;
    // Set before the manager is built, so 30 becomes the default that the last check expects back.
    device.info.SetSleepTimeout(30);
    SleepTimeoutManager manager(device.info);
    manager.Initialize();
    // The integers serve only as distinct addresses; their values play no part.
    int reader = 0, player = 0, stranger = 0;
    manager.DisableSleepTimeout(&reader);
    manager.DisableSleepTimeout(&player);
    // A repeated request is held once in the set, with no count per blocker, so a single restore
    // releases the player. Restoring the stranger, which was never added, changes nothing, and the
    // reader alone still keeps the screen awake.
    manager.DisableSleepTimeout(&player);
    manager.RestoreSleepTimeout(&stranger);
    manager.RestoreSleepTimeout(&player);
    EXPECT_EQ(device.info.SleepTimeout(), Platform::DeviceInfo::SleepTimeoutNeverSleep);
    manager.RestoreSleepTimeout(&reader);
    EXPECT_EQ(device.info.SleepTimeout(), 30);
}

TEST(TimeFormatExtensions, FormatForAnalyticsKeepsTheValueAsGiven)
{
    struct Case {
        DateTime value;
        const char* text;
    };
    // The first two cases differ only in kind and print the same hour. The last shows that year 1
    // is padded to four digits and that 999 ms are dropped, not rounded up.
    for (Case c : {Case{DateTime(2024, 3, 5, 7, 8, 9), "2024-03-05 07:08:09 UTC"},
                   Case{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Local), "2024-03-05 07:08:09 UTC"},
                   Case{DateTime(1, 1, 1, 23, 59, 59, 999), "0001-01-01 23:59:59 UTC"}})
        EXPECT_EQ(TimeFormatExtensions::FormatForAnalytics(c.value), c.text);
}
