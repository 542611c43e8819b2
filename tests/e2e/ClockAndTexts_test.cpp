/*
 * Starts the app against the development back end and checks two things it takes from there: the
 * time and the texts. The first test gives the app a device clock stuck in 2001 and waits until
 * the server's ping has corrected it. The second puts a newer set of texts on the back end before
 * the start, then checks that it is asked for, downloaded, applied over the built-in texts and
 * written to disk.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/time/DeviceClock.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// A device whose clock is years off.
class StaleDeviceClock : public DeviceClock {
public:
    // Fixed, so any other year that TimeManager reports must come from the server.
    DateTime UtcNow() const override { return DateTime(2001, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc); }
    // No zone shift: local time equals UTC on this device.
    DateTime ToLocal(DateTime utc) const override { return utc; }
};

std::int64_t UnixSeconds(DateTime utc)
{
    return (utc - DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)).Ticks() / TimeSpan::TicksPerSecond;
}

using ClockAndTextsTest = E2eTest;

TEST_F(ClockAndTextsTest, FirstPingSetsTheClockFromTheServersTimestamp)
{
    StaleDeviceClock deviceClock;
    Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
    environment.deviceClock = &deviceClock;
    AppStart& app = Start(environment);
    auto& time = app.Get<TimeManager>();
    // Read before waiting for the ping, while the time still comes from the device clock.
    EXPECT_EQ(time.UtcNow().Year(), 2001);

    ASSERT_TRUE(app.WaitUntil([&] { return time.IsSynchronized(); }));
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Five seconds allow for the time that passes between the server's stamp and this reading.
    EXPECT_NEAR(static_cast<double>(UnixSeconds(time.UtcNow())), static_cast<double>(now), 5.0);
    EXPECT_TRUE(app.Get<InternetConnectionCheckManager>().HasAnyConnection());
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/v1/system/ping").size(), 1u);
    EXPECT_TRUE(app.FinishStart());
}

TEST_F(ClockAndTextsTest, NewerRemoteTextsAreDownloadedAppliedAndSaved)
{
    constexpr std::int64_t remoteTimestamp = 4102444800;
    // In place before Start, so that the app's one request for the texts already finds it.
    backEnd.SetLocalization({{"timestamp", remoteTimestamp},
                             {"localizationDictionary", {{"en", {{"e2e_greeting", "Hello from the back end"}}}}}});

    AppStart& app = Start();
    auto& localization = app.Get<Localization::LocalizationManager>();
    int languageChanges = 0;
    Platform::Subscription watch =
        localization.OnLanguageChanged().Subscribe([&](const std::string&) { ++languageChanges; });
    ASSERT_TRUE(app.WaitUntil([&] { return localization.IsRemoteSynchronized(); }));

    EXPECT_EQ(localization.GetStringByKey("e2e_greeting"), "Hello from the back end");
    EXPECT_GE(languageChanges, 1);
    // The built-in texts still answer the keys the file lacks.
    EXPECT_NE(localization.GetStringByKey("ok_btn"), "[ok_btn]");
    const json asked = backEnd.RequestsTo("GET", "/api/v1/system/localization-file");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["query"], "timestamp=" + std::to_string(localization.CurrentLocData()->timestamp));
    ASSERT_EQ(backEnd.RequestsTo("GET", "/files/localization.json").size(), 1u);

    std::ifstream saved(app.Get<StorageSystem::AppFilesUtility>().GetAppDataPathForFile("localization.json"));
    ASSERT_TRUE(saved.good());
    // Parsed from the file on disk, not taken from the app's memory, so it proves the save.
    const json copy = json::parse(saved);
    EXPECT_EQ(copy.at("timestamp").get<std::int64_t>(), remoteTimestamp);
    EXPECT_EQ(copy.at("localizationDictionary").at("en").at("e2e_greeting"), "Hello from the back end");
}

} // namespace
} // namespace Orvane::E2e
