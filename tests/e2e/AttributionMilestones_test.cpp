/*
 * Opens episodes in the running app and checks which milestone events reach the attribution file,
 * and that none of them reaches the analytics events. Events are read back from flushed files, so
 * the tests poll until the expected ones are there and only then compare.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/storage/AccountSpecificStorage.h"
#include "src/engagement/AppsFlyerAnalytics.h"
#include "src/reader/screen/ReadPageScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

class AttributionMilestonesTest : public E2eTest { };

// The reader counts its first episode for attribution, and nowhere else.
TEST_F(AttributionMilestonesTest, TheFirstEpisodeReadIsCountedForAttributionOnly)
{
    StartSignedIn();
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    std::vector<std::string> attribution;
    ASSERT_TRUE(run->WaitUntil([&] {
        // The file is read from its start at each poll, so the list is emptied first; otherwise
        // earlier events would pile up as duplicates.
        attribution.clear();
        for (const json& event : EventLines(run->FlushedAttributionFile()))
            attribution.push_back(event["name"]);
        return std::find(attribution.begin(), attribution.end(), "episode_started_accumulated_1") != attribution.end();
    }));
    const std::vector<std::string> analytics = AnalyticsEvents();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "episode_started_accumulated_1"), 0);
}

// Twelve episodes read once each count at 1, 5 and 10 (the default step of 5); a second read of
// one counts nothing.
TEST_F(AttributionMilestonesTest, EpisodesOpenedOnceEachCountAtOneAndEachStep)
{
    StartSignedIn();
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    const json titles =
        backEnd.GetJson("/api/v2/toons/toons?per_page=50&include=episodes", *run->Auth().Token())["data"];
    // Pairs of title id and first episode id, from comics and novels that have an episode.
    std::vector<std::pair<int, int>> episodes;
    for (const json& title : titles)
        if ((title.at("type") == "comic" || title.at("type") == "novel") && !title.at("episodes").empty())
            episodes.emplace_back(title.at("id").get<int>(), title.at("episodes").at(0).at("id").get<int>());
    ASSERT_GE(episodes.size(), 12u);
    // Twelve different episodes, then the fourth once more as entry thirteen.
    episodes.resize(12);
    episodes.push_back(episodes[3]);
    auto milestones = [&] {
        std::vector<std::string> names;
        for (const json& event : EventLines(run->FlushedAttributionFile())) {
            const std::string name = event["name"];
            if (name.rfind("episode_started_accumulated", 0) == 0)
                names.push_back(name);
        }
        return names;
    };
    auto& storage = run->Get<StorageSystem::AccountSpecificStorage>();
    // Gives the number of episodes stored as started, and 0 while nothing is stored.
    auto started = [&] {
        auto stored = storage.GetOrNew<Analytics::AppsFlyerEpisodesSaveData>();
        return stored ? stored->startedEpisodes.size() : 0u;
    };
    // The expected count stops at 12: for i = 4 it is 5, and for the repeated entry, i = 12, it is
    // min(13, 12) = 12.
    for (std::size_t i = 0; i < episodes.size(); ++i) {
        reader.OpenOrUpdateAsync(episodes[i].first, episodes[i].second, false);
        // An episode counts once its first pages are in.
        ASSERT_TRUE(run->WaitUntil([&] { return started() == std::min<std::size_t>(i + 1, 12); })) << i;
    }
    ASSERT_TRUE(run->WaitUntil([&] { return milestones().size() >= 3; }));
    Barrier();
    // The exact list also rules out a repeated milestone: 12 passes 1, 5 and 10, and the next
    // step, 15, is not reached.
    EXPECT_EQ(milestones(), (std::vector<std::string>{"episode_started_accumulated_1", "episode_started_accumulated_5",
                                                      "episode_started_accumulated_10"}));
    const std::vector<std::string> analytics = AnalyticsEvents();
    EXPECT_EQ(std::count_if(analytics.begin(), analytics.end(),
                            [](const std::string& name) { return name.rfind("episode_started_accumulated", 0) == 0; }),
              0);
}

} // namespace
} // namespace Orvane::E2e
