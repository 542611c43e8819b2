/*
 * Checks the ad manager that has no videos against a small JSON configuration: lookups find the
 * configured placements, readiness follows the daily limit, and a show reports failure.
 */
#include "app/startup/StandIns.h"

#include "src/core/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Startup {
namespace {

TEST(NoVideoAdManager, ThePlacementsAreTheConfiguredOnesReadyWhenEnabledWithoutAVideo)
{
    PlacementsConfig config;
    // The limits cover positive, zero and negative: 5 and -1 count as enabled, 0 does not, yet all
    // three placements must be found.
    Json::JsonMapper::Populate(R"({"placements": [{"id": "AdPass1", "sku": "ad.pass", "dailyViewLimit": 5},
                                                  {"id": "Off", "dailyViewLimit": 0},
                                                  {"id": "Always", "dailyViewLimit": -1}]})",
                               config);
    NoVideoAdManager ads(&config);
    struct Case {
        const char* id;
        bool ready;
    };
    for (const Case c : {Case{"AdPass1", true}, Case{"Off", false}, Case{"Always", true}}) {
        SCOPED_TRACE(c.id);
        const Engagement::Placement* placement = ads.GetPlacement(c.id);
        // ASSERT ends the test here, before the lines below would dereference a null placement.
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(placement->Config().id, c.id);
        EXPECT_EQ(placement->IsReady(), c.ready);
        EXPECT_FALSE(ads.IsRewardedVideoAvailable(c.id));
    }
    EXPECT_EQ(ads.GetPlacement("AdPass1")->Config().sku, "ad.pass");
    EXPECT_EQ(ads.GetPlacement("FreeCoins1"), nullptr);
    std::vector<Engagement::AdResult> results;
    ads.ShowRewardedVideo(*ads.GetPlacement("AdPass1"), [&](Engagement::AdResult r) { results.push_back(r); });
    // The callback runs before ShowRewardedVideo returns, so exactly one result must be there
    // already.
    EXPECT_EQ(results, std::vector<Engagement::AdResult>{Engagement::AdResult::Fail});
    EXPECT_EQ(NoVideoAdManager(nullptr).GetPlacement("AdPass1"), nullptr);
}

} // namespace
} // namespace Orvane::Startup
