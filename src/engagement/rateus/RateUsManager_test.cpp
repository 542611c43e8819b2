/*
 * Drives the rate-us manager through its events, over a real storage file in a temporary folder
 * and a clock the test moves by hand. The fixture initializes the manager, reports finished
 * episodes to it and counts prompts by their analytics event. The tests cover the episode
 * threshold, the repeat delay, the completed flow and a disabled configuration.
 */
#include "src/engagement/rateus/RateUsManager.h"

#include "platform/device/DeviceFolders.h"
#include "platform/device/TempFolder_testsupport.h"
#include "src/core/config/records/RateUsConfig.h"
#include "src/core/storage/LocalStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/rateus/RateUsSaveData.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Orvane::Testing {
namespace {

using Engagement::RateUsSaveData;

// Gives the same settable time as UTC and as local time, so no time passes unless a test assigns
// now.
class RateUsClock final : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    DateTime now{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc)};
};

class RateUsManagerTest : public ::testing::Test, public ScreenStackFixture {
protected:
    RateUsManagerTest() { manager.Initialize(); }
    ~RateUsManagerTest() override { manager.Dispose(); }

    void Finish(const std::string& semanticId, float progress = 1.0f)
    {
        auto episode = std::make_shared<Protocol::EpisodeResource>();
        episode->semanticId = semanticId;
        // The 10 is the last slice, which the manager ignores.
        progressChanged.Invoke(episode, 10, progress);
        loop.RunFrames(1);
    }
    int Prompts() const
    {
        // Counts analytics events, not open popups, so prompts that were already closed stay in
        // the total.
        return static_cast<int>(std::count(journal.begin(), journal.end(), "rate_game_condition_fulfilled"));
    }
    void CloseAll()
    {
        // Closing gets frames to take effect, and the popup is looked up afresh each round until
        // none is found.
        while (RateUsPopup* popup = screens.FindScreen<RateUsPopup>()) {
            popup->CloseScreen(true);
            loop.RunFrames(2);
        }
    }
    RateUsSaveData& Saved() { return *storage.GetOrNew<RateUsSaveData>(); }

    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders{folder.Path()};
    StorageSystem::LocalStorage storage{folders};
    // The manager holds this same object, so a test can edit its fields after Initialize and the
    // next finished episode is judged by the new values.
    std::shared_ptr<RateUsConfig> config = std::make_shared<RateUsConfig>();
    Engagement::RateUsManager::ReadingProgressEvent progressChanged;
    Platform::Event<bool> loginChanged;
    RateUsClock clock;
    // Declared last, so it is destroyed before the storage, events and clock it refers to.
    Engagement::RateUsManager manager{
        {storage, [this] { return config; }, progressChanged, loginChanged, clock, analytics, screens}};
};

TEST_F(RateUsManagerTest, TheSecondDistinctFinishedEpisodeOpensThePromptOnce)
{
    Finish("ep-1");
    Finish("ep-1");
    Finish("ep-2", 0.99f);
    // The repeated ep-1 and the 0.99 of ep-2 both leave the distinct count at 1, one short of the
    // default threshold.
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(screens.FindScreen<RateUsPopup>(), nullptr);
    Finish("ep-2");
    EXPECT_EQ(Prompts(), 1);
    EXPECT_NE(screens.FindScreen<RateUsPopup>(), nullptr);
    EXPECT_EQ(Saved().lastRateUsShowTime, clock.now);
    EXPECT_EQ(Saved().completedEpisodes, (std::set<std::string>{"ep-1", "ep-2"}));

    // Written to the storage file: a fresh storage over the same folder reads it.
    StorageSystem::LocalStorage again{folders};
    EXPECT_EQ(again.GetOrNew<RateUsSaveData>()->completedEpisodes.size(), 2u);
}

TEST_F(RateUsManagerTest, ADismissedPromptReturnsOnlyAfterTheDelayAndNeverOnceTheFlowIsCompleted)
{
    Finish("ep-1");
    Finish("ep-2");
    CloseAll();
    // One minute short of the default delay of three days, so ep-3 is counted but opens nothing.
    clock.now = clock.now + TimeSpan::FromTicks(3 * TimeSpan::TicksPerDay - TimeSpan::TicksPerMinute);
    Finish("ep-3");
    EXPECT_EQ(Prompts(), 1);
    clock.now = clock.now + TimeSpan::FromMinutes(1);
    // A repeat is enough here: the count is already past the threshold, and any finished episode
    // checks the delay again, which is now exactly reached.
    Finish("ep-1");
    EXPECT_EQ(Prompts(), 2);
    CloseAll();

    manager.SetRateUsFlowCompleted();
    clock.now = clock.now + TimeSpan::FromTicks(30 * TimeSpan::TicksPerDay);
    // With the threshold at 1 and 30 days gone by, the completed flag is the only thing left to
    // hold the prompt back.
    config->finishedEpisodesCount = 1;
    Finish("ep-4");
    EXPECT_EQ(Prompts(), 2);
    // A second storage over the same folder shows that the flag was written to the file and not
    // just held in memory.
    EXPECT_TRUE(StorageSystem::LocalStorage{folders}.GetOrNew<RateUsSaveData>()->isRateUsFlowCompleted);
}

TEST_F(RateUsManagerTest, ADisabledConfigurationCountsNothing)
{
    config->isEnabled = false;
    Finish("ep-1");
    Finish("ep-2");
    EXPECT_EQ(Prompts(), 0);
    // Empty rather than two entries, because the enabled check comes before the insert.
    EXPECT_TRUE(Saved().completedEpisodes.empty());
}

} // namespace
} // namespace Orvane::Testing
