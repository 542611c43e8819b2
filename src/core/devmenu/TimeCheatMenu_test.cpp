/*
 * Runs the time page against a TimeManager on a hand-driven loop and device clock. The fixture
 * builds the page, wakes it and runs one frame before a test body starts. The tests then call the
 * page's methods, flip its toggle or move the clock, and check the shown text, the stored
 * preference or the manager's state.
 */
#include "src/core/devmenu/TimeCheatMenu.h"

#include "platform/device/PreferenceStore.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/TimeDoubles_testsupport.h"
#include "src/core/time/TimeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvane::Cheats {
namespace {

// The time page over a server clock that follows a device two hours east of UTC.
class TimeCheatMenuTest : public ::testing::Test {
protected:
    TimeCheatMenuTest()
    {
        loop.SetManualFrameStep(0);
        // Two hours east, so 07:08:09 UTC has to show as 09:08:09 local.
        clock.zoneOffset = TimeSpan::FromHours(2);
        // Built inactive, as a template is, so the page wakes with its views set.
        Platform::Node& page = scene.CreateNode("TimePage");
        page.SetActive(false);
        toggle = &page.CreateChild("Keep").AddComponent<Platform::Toggle>();
        timeText = &page.CreateChild("Time").AddComponent<Platform::Text>();
        nextText = &page.CreateChild("Next").AddComponent<Platform::Text>();
        menu = &page.AddComponent<TimeCheatMenu>();
        menu->SetServices(*time);
        menu->SetViews(toggle, timeText, nextText);
        page.SetActive(true);
        // One frame runs before a test reads the page's texts.
        loop.RunFrames(1);
    }

    // Offsets are stored as a tick count in text; a key with nothing stored reads as "0", which is
    // a zero span.
    TimeSpan StoredOffset(const char* key) const { return TimeSpan(std::stoll(preferences.GetString(key, "0"))); }

    Platform::Loop loop{Platform::ClockMode::Manual};
    Orvane::Testing::TestDevice device;
    Orvane::Testing::ManualPingSender pings;
    Orvane::Testing::ManualDeviceClock clock;
    InternetConnectionCheckManager connection{pings, device.info, loop};
    Platform::PreferenceStore store{device.temp.Path() / "prefs.json"};
    mutable StorageSystem::AppPreferences preferences{store};
    // Built from the members above, so they have to be declared before it. The scene is declared
    // after it and so is destroyed first, while the manager still exists.
    std::unique_ptr<TimeManager> time = std::make_unique<TimeManager>(connection, preferences, store, loop, clock);
    Platform::Scene scene{loop};
    Platform::Toggle* toggle = nullptr;
    Platform::Text* timeText = nullptr;
    Platform::Text* nextText = nullptr;
    TimeCheatMenu* menu = nullptr;
};

TEST_F(TimeCheatMenuTest, ShowsBothClocksAndTheAppliedOffsetEveryFrame)
{
    EXPECT_EQ(timeText->GetText(), "UTC: 2024.03.05 07:08:09\nLocal:2024.03.05 09:08:09\nOffset: 00:00:00");
    // 61 seconds carry into the minute: 07:08:09 becomes 07:09:10.
    clock.now = clock.now + TimeSpan::FromSeconds(61);
    loop.RunFrames(1);
    EXPECT_EQ(timeText->GetText(), "UTC: 2024.03.05 07:09:10\nLocal:2024.03.05 09:09:10\nOffset: 00:00:00");
}

TEST_F(TimeCheatMenuTest, OffsetsAreStoredAsTheAmountOverTheAppliedZero)
{
    // Thirty seconds and then one hour leave one hour stored, not 01:00:30.
    menu->AddSeconds(30);
    menu->AddHours(1);
    // The applied offset reads zero, so each step stores only its own amount.
    EXPECT_EQ(StoredOffset(TimeManager::DebugOffsetKey), TimeSpan::FromHours(1));
    menu->ResetOffset();
    EXPECT_EQ(StoredOffset(TimeManager::DebugOffsetKey), TimeSpan::Zero());
}

TEST_F(TimeCheatMenuTest, TheNextLaunchOffsetAddsUpAndShows)
{
    EXPECT_EQ(nextText->GetText(), "Next session offset:\n00:00:00");
    menu->AddNextSessionSeconds(90);
    menu->AddNextSessionSeconds(90);
    // Twice 90 seconds make 3 minutes and 25 hours make 1 day 1 hour, hence 1.01:03:00.
    menu->AddNextSessionHours(25);
    EXPECT_EQ(time->NextSessionDebugOffset(), TimeSpan(1, 1, 3, 0));
    EXPECT_EQ(nextText->GetText(), "Next session offset:\n1.01:03:00");
    // 25:03:00 less 26 hours is 57 minutes below zero, shown with a leading minus.
    menu->AddNextSessionHours(-26);
    EXPECT_EQ(nextText->GetText(), "Next session offset:\n-00:57:00");
    menu->ResetNextSessionOffset();
    EXPECT_EQ(nextText->GetText(), "Next session offset:\n00:00:00");
}

TEST_F(TimeCheatMenuTest, TheToggleShowsAndWritesKeepBetweenLaunches)
{
    EXPECT_TRUE(toggle->IsOn());
    // No frame runs between the switch and the check, so the change has to reach the manager at
    // once.
    toggle->SetIsOn(false);
    EXPECT_FALSE(time->KeepBetweenLaunches());
    toggle->SetIsOn(true);
    EXPECT_TRUE(time->KeepBetweenLaunches());
}

} // namespace
} // namespace Orvane::Cheats
