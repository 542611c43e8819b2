/*
 * Exercises the device reminders from focus change to the file on disk: losing focus writes a
 * schedule, regaining it empties the schedule again. The tests play the device by calling the
 * focus dispatcher directly, then read back the stored JSON. One test uses the shipped
 * configuration; the other plants a damaged schedule file and partly invalid remote settings
 * before the start, answers the permission dialog, and checks what was kept, skipped or replaced.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/device/DeviceFolders.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/ads/AdManager.h"
#include "src/ui/LoadableImage.h"
#include "src/engagement/notifications/DeviceNotificationsController.h"
#include "src/engagement/notifications/MobileNotificationsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using MobileNotifications::MobileNotificationsManager;
using nlohmann::json;

const json Version{{"major", 99}, {"minor", 0}, {"patch", 0}};

// Adds no setup of its own, so a test can prepare files and remote settings before choosing how to
// start. Helpers that go through run work only after that start.
class NotificationsTest : public E2eTest {
protected:
    // Depends on the data folder alone, so it can be used before the app runs.
    std::filesystem::path SdkFolder() { return Platform::DeviceFolders(dataDir.Path()).PersistentDataPath() / "sdk"; }
    MobileNotificationsManager& Manager() { return run->Get<MobileNotificationsManager>(); }
    Platform::Sdk::LocalNotifications& Device() { return run->Project().Resolve<Platform::Sdk::LocalNotifications>(); }
    // The extra frame lets work triggered by the focus change run before the schedule is read.
    void Focus(bool hasFocus)
    {
        run->Project().Resolve<ApplicationFocusDispatcher>().OnApplicationFocus(hasFocus);
        run->loop.RunFrames(1);
    }
    // The schedule as the device keeps it on disk.
    json Schedule()
    {
        // Parsing throws if the file is missing or incomplete, so the app must have written a
        // schedule first.
        std::ifstream in(SdkFolder() / "notifications.json");
        return json::parse(in).at("notifications");
    }
    // Reads fixed positions and ignores the separators: "2030-05-06 10:20:30" gives 2030, 5, 6,
    // 10, 20 and 30. Fractions of a second and any zone suffix are dropped.
    static DateTime Parse(const std::string& text)
    {
        return DateTime(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)),
                        std::stoi(text.substr(11, 2)), std::stoi(text.substr(14, 2)), std::stoi(text.substr(17, 2)));
    }
};

TEST_F(NotificationsTest, AFocusLossSchedulesTheShippedRemindersInsideTheirHoursAndAFocusGainClearsThem)
{
    StartSignedIn();
    ASSERT_TRUE(run->WaitUntil([&] { return Manager().IsReady(); }));
    // Taken before the focus loss, so the app's own reading of the time cannot be earlier.
    const DateTime now = run->Get<ITimeManager>().Now();
    Focus(false);
    const json schedule = Schedule();
    ASSERT_EQ(schedule.size(), 3u);
    const std::vector<std::string> keys = {"notification_day1", "notification_day3", "notification_day7"};
    const std::vector<int> delayDays = {1, 3, 7};
    DateTime previous;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        SCOPED_TRACE(i);
        const json& entry = schedule[i];
        // Ids follow the position in the configuration, so the three reminders get 1000, 1001 and
        // 1002.
        EXPECT_EQ(entry["id"], 1000 + static_cast<int>(i));
        EXPECT_EQ(entry["title"], Localization::LocalizationExtension::Localize(keys[i] + "_title"));
        EXPECT_EQ(entry["body"], Localization::LocalizationExtension::Localize(keys[i] + "_description"));
        // If a missing text came back as its own key, the comparison above would still hold; this
        // rules that out.
        EXPECT_NE(entry["title"], keys[i] + "_title");
        EXPECT_EQ(entry["channel"], "default");
        // The shipped window is 10:00 to 21:00, the gap 20 hours.
        const DateTime fire = Parse(entry["fire_time"]);
        // The second of slack covers fractions lost in the stored text. The upper bound leaves a
        // day for moving into the allowed hours: at 23:00 a one-day delay lands on 23:00 tomorrow,
        // and the next 10:00 is 35 hours from now, still under 48.
        EXPECT_GE(fire, now + TimeSpan::FromDays(delayDays[i]) - TimeSpan::FromSeconds(1));
        EXPECT_LE(fire, now + TimeSpan::FromDays(delayDays[i] + 1));
        // Subtracting the date leaves the time of day, which may equal either end of the window.
        EXPECT_GE(fire - fire.Date(), TimeSpan::FromHours(10));
        EXPECT_LE(fire - fire.Date(), TimeSpan::FromHours(21));
        if (i > 0) {
            EXPECT_GE(fire - previous, TimeSpan::FromHours(20));
        }
        previous = fire;
    }
    // Clearing leaves a readable file with an empty list; a deleted file would make Schedule()
    // throw.
    Focus(true);
    EXPECT_TRUE(Schedule().empty());
}

TEST_F(NotificationsTest, TheDialogAsksForThePermissionAndBadInputIsSetAsideOrSkipped)
{
    // The JSON breaks off in the middle of a key and is in place before the start, so the app
    // meets it on its first load. The folder is made by hand because nothing has run yet to create
    // it.
    std::filesystem::create_directories(SdkFolder());
    std::ofstream(SdkFolder() / "notifications.json") << "{\"notifications\": [{\"id\": 1000, \"tit";
    json notifications = json::array();
    // The empty key produces an entry with no texts at position 1, between two valid ones. All
    // three share a delay of one day, so the valid two compete for the same time.
    for (const char* key : {"notification_day1", "", "notification_day7"}) {
        json keysOf = json::array();
        if (*key != '\0')
            keysOf.push_back(
                {{"nameKey", std::string(key) + "_title"}, {"descriptionKey", std::string(key) + "_description"}});
        notifications.push_back({{"localizationKeys", keysOf}, {"delayDays", 1}});
    }
    // Each setting is itself a JSON document stored as a string, hence the inner dump() calls.
    backEnd.SetRemoteConfig(
        json{{"mobile_notifications_days_since_launch_notifications_config", json{{"version", Version},
                                                                                  {"notifications", notifications},
                                                                                  {"allowedHoursStart", 0},
                                                                                  {"allowedHoursEnd", 0},
                                                                                  {"minHoursBetweenNotifications", 4}}
                                                                                 .dump()},
             {"placements_config", json{{"version", Version},
                                        {"placements", json::array({{{"id", "AdPass1"},
                                                                     {"sku", "quillora.ads.ad_pass"},
                                                                     {"dailyViewLimit", 1},
                                                                     {"cooldown", "half an hour"}}})}}
                                       .dump()}});
    Platform::Screen::SetSize(360, 640);
    // The environment is put together here because the dialog option must be set before the start.
    Startup::AppEnvironment environment =
        AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
    environment.notifications.askInDialog = true;
    Start(std::move(environment));
    ASSERT_TRUE(run->FinishStart());
    auto& alerts = run->Project().Resolve<Platform::LocalNativeAlerts>();
    ASSERT_TRUE(run->WaitUntil([&] { return alerts.OpenDialog() != nullptr; }));
    EXPECT_FALSE(Manager().IsPermissionGranted());
    // The unreadable schedule must be reported in the log and also kept under a new name, not just
    // overwritten.
    EXPECT_FALSE(log.EntriesWith("notifications.json.damaged").empty());
    EXPECT_TRUE(std::filesystem::exists(SdkFolder() / "notifications.json.damaged"));
    {
        // The enclosing block ends the presenter and then the renderer before the dialog is
        // answered, well ahead of the app they draw.
        auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        Platform::FramePresenter presenter(run->loop, *renderer, options);
        // The home feed behind the dialog shows its covers, however long they took.
        run->Settle();
        ASSERT_TRUE(WaitForHomeFeed());
        run->Settle();
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/NotificationPermissionPicture_reference.png",
            "NotificationPermissionPicture");
    }
    ASSERT_TRUE(alerts.Press(Platform::Sdk::LocalNotifications::AllowLabel));
    ASSERT_TRUE(run->WaitUntil([&] { return Manager().IsReady(); }));

    Focus(false);
    const json schedule = Schedule();
    ASSERT_EQ(schedule.size(), 2u);
    // The entry without texts keeps its id unused.
    EXPECT_EQ(schedule[0]["id"], 1000);
    EXPECT_EQ(schedule[1]["id"], 1002);
    // Both reminders want the same moment, so the minimum gap pushes the later one back, for
    // example from 15:20 to 19:20. Exactly four hours also shows that the skipped entry takes up
    // no slot; otherwise the gap would be eight.
    EXPECT_EQ(Parse(schedule[1]["fire_time"]) - Parse(schedule[0]["fire_time"]), TimeSpan::FromHours(4));
    // Positions count from zero, so this names the entry without texts.
    EXPECT_FALSE(log.EntriesWith("position 1").empty());

    // A placement record that does not read gives way to the shipped one.
    EXPECT_FALSE(
        log.EntriesWith("Unable to parse cooldown, sku = quillora.ads.ad_pass, cooldown = half an hour").empty());
    EXPECT_FALSE(log.EntriesWith("One or more placement configs are invalid").empty());
    const Engagement::Placement* adPass = run->Managers()->Resolve<Engagement::AdManager>().GetPlacement("AdPass1");
    ASSERT_NE(adPass, nullptr);
    // The rejected record had a limit of 1, so 5 shows that the shipped placement is in use.
    EXPECT_EQ(adPass->DailyViewLimit(), 5);
    // The app is closed by hand so that it is gone before the screen size changes back.
    run.reset();
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::E2e
