#include "tests/e2e/E2eTest_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
        attribution.clear();
        for (const json& event : EventLines(run->FlushedAttributionFile()))
            attribution.push_back(event["name"]);
        return std::find(attribution.begin(), attribution.end(), "episode_started_accumulated_1") != attribution.end();
    }));
    const std::vector<std::string> analytics = AnalyticsEvents();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "episode_started_accumulated_1"), 0);
}

} // namespace
} // namespace Orvane::E2e
