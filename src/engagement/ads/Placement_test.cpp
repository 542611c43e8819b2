/*
 * Checks when a placement may be viewed again and how its views are counted per UTC day, then how
 * PlacementsData finds or creates an entry. The first test replays a list of views against a
 * placement and compares its wait and readiness at a fixed moment. Time comes from a fake clock,
 * so no result depends on when the tests run.
 */
#include "src/engagement/ads/Placement.h"

#include "src/core/time/ITimeManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvane::Engagement::Ads {
namespace {

// Clock that returns whatever the test last put into now, for both the UTC and the local reading.
class SetTime final : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    DateTime now;
};

// A moment in March 2026, marked as UTC because the day boundary under test is UTC midnight.
DateTime At(int day, int hour, int minute, int second = 0)
{
    return DateTime(2026, 3, day, hour, minute, second, 0, DateTimeKind::Utc);
}

// A limit of 0 means disabled and -1 means unlimited in the cases below.
PlacementConfig Config(int limit, TimeSpan cooldown)
{
    PlacementConfig config;
    config.id = "AdPass1";
    config.dailyViewLimit = limit;
    config.CooldownTimeSpan = cooldown;
    return config;
}

// Below the limit the wait is the cooldown since the last view; once the limit is reached it runs
// to the next UTC midnight. With a limit of 3, a third view at 11:00 and the clock at 11:30, the
// wait is 12 hours 30 minutes although the 30 minute cooldown has passed.
TEST(Placement, WaitsTheCooldownBetweenViewsAndTheNextUtcMidnightOnceTheLimitIsReached)
{
    const TimeSpan halfHour = TimeSpan::FromMinutes(30);
    struct Case {
        const char* name;
        int limit;
        std::vector<DateTime> views;
        DateTime now;
        TimeSpan remaining;
        bool ready;
    };
    // At midnight the spent limit no longer counts and the plain cooldown applies again: it ended
    // at 11:30 the day before, so the wait is minus 12 hours 30 minutes and the placement is
    // ready.
    const std::vector<Case> cases = {
        {"never viewed", 3, {}, At(5, 12, 0), TimeSpan::Zero(), true},
        {"first view, cooling down", 3, {At(5, 10, 0)}, At(5, 10, 29), TimeSpan::FromMinutes(1), false},
        {"first view, cooled down", 3, {At(5, 10, 0)}, At(5, 10, 30), TimeSpan::Zero(), true},
        {"second view, cooled down", 3, {At(5, 10, 0), At(5, 10, 30)}, At(5, 11, 0), TimeSpan::Zero(), true},
        {"third view waits for midnight",
         3,
         {At(5, 10, 0), At(5, 10, 30), At(5, 11, 0)},
         At(5, 11, 30),
         At(6, 0, 0) - At(5, 11, 30),
         false},
        {"third view, one second before midnight",
         3,
         {At(5, 10, 0), At(5, 10, 30), At(5, 11, 0)},
         At(5, 23, 59, 59),
         TimeSpan::FromSeconds(1),
         false},
        {"third view, at midnight",
         3,
         {At(5, 10, 0), At(5, 10, 30), At(5, 11, 0)},
         At(6, 0, 0),
         At(5, 11, 30) - At(6, 0, 0),
         true},
        {"limit reached at 23:50",
         3,
         {At(5, 22, 0), At(5, 23, 0), At(5, 23, 50)},
         At(5, 23, 50),
         TimeSpan::FromMinutes(10),
         false},
        {"views of yesterday do not count",
         3,
         {At(4, 20, 0), At(4, 21, 0), At(5, 9, 0)},
         At(5, 9, 30),
         TimeSpan::Zero(),
         true},
        {"disabled", 0, {}, At(5, 12, 0), TimeSpan::Zero(), false},
        {"unlimited, cooling down",
         -1,
         {At(5, 10, 0), At(5, 10, 30), At(5, 11, 0), At(5, 11, 30)},
         At(5, 11, 45),
         TimeSpan::FromMinutes(15),
         false},
        {"unlimited, cooled down",
         -1,
         {At(5, 10, 0), At(5, 10, 30), At(5, 11, 0), At(5, 11, 30)},
         At(5, 12, 0),
         TimeSpan::Zero(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTime time;
        // The placement keeps a reference to the config and a pointer to the data, so both are
        // declared before it and outlive it.
        const PlacementConfig config = Config(c.limit, halfHour);
        PlacementData data{"AdPass1", 0, DateTime::MinValue()};
        Placement placement(config, data, time);
        for (const DateTime view : c.views)
            placement.SetStateViewed(view);
        // The views carry their own times, so the clock matters only for the queries that follow.
        time.now = c.now;
        // A never viewed placement's wait lies far in the past.
        if (c.views.empty() && c.limit != 0)
            EXPECT_LT(placement.GetCooldownRemainingTime(), TimeSpan::Zero());
        else
            EXPECT_EQ(placement.GetCooldownRemainingTime(), c.remaining);
        EXPECT_EQ(placement.IsReady(), c.ready);
        EXPECT_EQ(placement.IsEnabled(), c.limit != 0);
    }
}

// Two views late on the 5th stay counted until 23:59:59, and the refresh at 00:00:00 on the 6th
// brings the count to 0.
TEST(Placement, CountsTheViewsOfTheUtcDayAndStartsAgainOnTheNext)
{
    SetTime time;
    const PlacementConfig config = Config(3, TimeSpan::FromMinutes(30));
    PlacementData data{"AdPass1", 0, DateTime::MinValue()};
    Placement placement(config, data, time);
    placement.SetStateViewed(At(5, 23, 0));
    placement.SetStateViewed(At(5, 23, 50));
    EXPECT_EQ(placement.ViewsCount(), 2);
    placement.RefreshViewCount(At(5, 23, 59, 59));
    EXPECT_EQ(placement.ViewsCount(), 2);
    placement.RefreshViewCount(At(6, 0, 0));
    EXPECT_EQ(placement.ViewsCount(), 0);
    placement.SetStateViewed(At(6, 0, 30));
    // Read from the record itself, which shows that the placement writes through its pointer
    // instead of keeping a private count.
    EXPECT_EQ(data.viewsCount, 1);
    EXPECT_EQ(data.lastView, At(6, 0, 30));
}

TEST(PlacementsData, GetOrNewFindsTheEntryByIdAndAppendsAFreshOneOtherwise)
{
    PlacementsData data;
    // This reference must not be used after the next append, which may move the list's elements.
    PlacementData& first = data.GetOrNew("AdPass1");
    first.viewsCount = 2;
    // The changed count comes back, so the second lookup returned the stored entry and not a copy.
    EXPECT_EQ(data.GetOrNew("AdPass1").viewsCount, 2);
    const PlacementData& other = data.GetOrNew("FreeCoins1");
    EXPECT_EQ(other.placementId, "FreeCoins1");
    EXPECT_EQ(other.viewsCount, 0);
    EXPECT_EQ(other.lastView, DateTime::MinValue());
    ASSERT_TRUE(data.placements.has_value());
    EXPECT_EQ(data.placements->size(), 2u);
}

} // namespace
} // namespace Orvane::Engagement::Ads
