/*
 * Checks the order of the parameter keys in a progress event by sending through a controller that
 * records instead of reporting. The same episode is sent twice, with and without a release time,
 * and the recorded keys are compared after each send.
 */
#include "src/engagement/ProgressUpdateAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/backend/records/ToonResource.h"
#include "src/engagement/IAnalyticsController.h"

namespace Orvane::Analytics {
namespace {

class KeyLog final : public IAnalyticsController {
public:
    using IAnalyticsController::SendEvent;
    // names grows with each event, while keys is cleared first and so describes the last one
    // alone.
    void SendEvent(std::string_view name, AnalyticsOptions, bool,
                   const std::vector<EventParameter>& parameters) override
    {
        names.emplace_back(name);
        keys.clear();
        for (const auto& p : parameters)
            keys.push_back(p.key);
    }
    std::vector<std::string> names;
    std::vector<std::string> keys;
};

TEST(ProgressUpdateAnalyticsTest, ContentParametersComeFirstThenTheCallersInOrderAlsoWithoutAReleaseTime)
{
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = 7;
    toon->type = "comic";
    Protocol::EpisodeResource episode;
    episode.id = 100;
    episode.toon = toon;
    KeyLog log;
    ProgressUpdateAnalytics analytics(log);
    const std::vector<EventParameter> own{{"progress", 0.5f}, {"reading_time_sec", 3.0f}};
    for (const std::optional<int> releasedAt : {std::optional<int>(1700000000), std::optional<int>()}) {
        episode.releasedAt = releasedAt;
        analytics.SendProgressUpdateEvent(episode, own);
        std::vector<std::string> expected{"content_id", "content_type", "content_name", "semantic_id"};
        // The key is left out, not sent empty: ten keys with a release time, nine without.
        if (releasedAt)
            expected.emplace_back("released_at");
        expected.insert(expected.end(),
                        {"story_group_id", "episode_id", "episode_number", "progress", "reading_time_sec"});
        EXPECT_EQ(log.keys, expected);
    }
    // Each also holds for an empty list, but the key checks above fail if no event arrives.
    EXPECT_THAT(log.names, ::testing::Each(std::string("progress_update_mobile")));
}

} // namespace
} // namespace Orvane::Analytics
