/*
 * Times the coin trail from the credit to the final callback, frame by frame on a manual clock.
 * TrailRun sets up a counter that still shows the old balance, starts the trail and records when
 * the number first moves, when it reaches the new balance and when the callback runs. The tests
 * advance it to chosen moments and check the counter, the background panel and the flyers, then
 * repeat the run with extreme animation settings.
 */
#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CountersFixture_testsupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Orvane::Commerce::Testing {
namespace {

// One frame in milliseconds. The 10.0 tolerances on the recorded times below allow for being one
// frame off.
constexpr double TrailStep = 10.0;

// Drives one credit's trail on the manual clock, 10 ms a frame, and notes when things happen.
struct TrailRun {
    explicit TrailRun(CountersFixture& fixture, int amount, bool panel = true) : t(fixture)
    {
        const int owner = 0;
        // The balance has grown; a holder keeps the counter on the old figure until the trail.
        t.wallet.amounts[CurrencyType::Coins] = CountersFixture::Balance + amount;
        // For a credit of 30 the wallet holds 130, and the change of -30 keeps 100 on show. The
        // reset then drops the holder without moving the number, so the trail does the counting.
        // The owner's address serves as a key within this constructor, so a local is enough.
        t.counters->ModifyDisplayValue(CurrencyType::Coins, -amount, &owner, true);
        t.counters->ResetModifiedDisplayValue(CurrencyType::Coins, &owner, false);
        // The callback holds this object's address, so a run has to stay where it was built until
        // its trail is over. An empty start point means the background's own.
        t.counters->AnimateTrail(
            CurrencyType::Coins, amount, [this] { done.push_back(ms); }, {}, panel);
        // The first flyer exists as soon as the trail starts, before any frame has passed.
        NoteFlyers();
    }
    // Collects the distinct flyers seen so far, including those already gone, while FlyersAlive
    // counts those that are present now.
    void NoteFlyers()
    {
        for (const auto& child : t.layers.AnimationLayer().Children())
            if (child->GetComponent<CoinsTrailFlyer>())
                flyers.insert(child.get());
    }
    // Runs until `untilMs` after the start.
    void RunTo(double untilMs)
    {
        // The target is measured from the start and not from the last call: RunTo(500) after
        // RunTo(490) advances one frame. The small margin keeps rounding from losing the last one.
        while (ms + TrailStep <= untilMs + 1e-6) {
            t.loop().Advance(TrailStep);
            ms += TrailStep;
            NoteFlyers();
            // A negative value means not seen yet, so the first moment is kept and not
            // overwritten.
            if (firstCount < 0 && t.Coins().IntegerDisplayValue() != CountersFixture::Balance)
                firstCount = ms;
            if (reached < 0 && t.Coins().IntegerDisplayValue() == t.wallet.amounts[CurrencyType::Coins])
                reached = ms;
        }
    }

    CountersFixture& t;
    double ms = 0.0;
    std::set<const Platform::Node*> flyers;
    double firstCount = -1.0;
    double reached = -1.0;
    std::vector<double> done;
};

TEST(CoinsTrail, ThirtyCoinsFlyAsTenAndTheNumberCountsFromTheFirstLanding)
{
    CountersFixture t;
    TrailRun run(t, 30);
    EXPECT_EQ(t.Coins().DisplayValue(), "100");
    EXPECT_TRUE(t.Global().IsVisible());
    EXPECT_TRUE(t.GlobalOnFront());
    EXPECT_EQ(t.Coins().Interactivity(), CounterInteractivity::BlockAll);
    AnimationBackground* background = t.Background();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->AmountPanel()->ActiveSelf());
    EXPECT_EQ(background->AmountText()->GetText(), "0");
    // The first flyer leaves from the background's start point.
    ASSERT_EQ(t.FlyersAlive(), 1);

    run.RunTo(490);
    EXPECT_NE(background->AmountText()->GetText(), "30");
    run.RunTo(500);
    EXPECT_EQ(background->AmountText()->GetText(), "30");
    run.RunTo(790);
    EXPECT_EQ(t.Coins().DisplayValue(), "100") << "nothing has landed yet";
    run.RunTo(1440);
    EXPECT_TRUE(run.done.empty());
    run.RunTo(1600);

    // The times fit a flyer every 50 ms with a flight of 800 ms: the first lands at 800, the tenth
    // at 9 * 50 + 800 = 1250, and the callback follows 200 ms later at 1450.
    EXPECT_EQ(run.flyers.size(), 10u);
    EXPECT_NEAR(run.firstCount, 810.0, 10.0);
    EXPECT_GT(run.reached, 1200.0);
    EXPECT_LE(run.reached, 1310.0);
    ASSERT_EQ(run.done.size(), 1u);
    EXPECT_NEAR(run.done[0], 1450.0, 10.0);
    EXPECT_EQ(t.Coins().DisplayValue(), "130");
    EXPECT_EQ(t.FlyersAlive(), 0);
    EXPECT_EQ(t.Global().GetNode().GetComponent<FlyingTrail>(), nullptr);
    EXPECT_FALSE(background->GetNode().ActiveSelf());
    EXPECT_FALSE(t.Global().IsVisible()) << "the empty stack hides it again";
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

TEST(CoinsTrail, ThreeCoinsFlyAsThreeAndFinishWithTheCount)
{
    CountersFixture t;
    TrailRun run(t, 3);
    run.RunTo(1290);
    EXPECT_TRUE(run.done.empty());
    run.RunTo(1500);
    EXPECT_EQ(run.flyers.size(), 3u);
    ASSERT_EQ(run.done.size(), 1u);
    // The third coin lands at 2 * 50 + 800 = 900, and 200 ms more would give 1100. The count,
    // running from 800 to 1300, ends later, so it decides when the callback runs.
    EXPECT_NEAR(run.done[0], 1300.0, 10.0);
    EXPECT_EQ(t.Coins().DisplayValue(), "103");
    EXPECT_EQ(t.FlyersAlive(), 0);
}

TEST(CoinsTrail, AnInactiveCounterAtTheLastLandingEndsTheTrailWithoutTheFadeOutDelay)
{
    CountersFixture t;
    TrailRun run(t, 30);
    run.RunTo(1000);
    // At 1000 ms some coins have landed and the last, due at 1250, has not. The callback then
    // comes at 1300 instead of the 1450 of the full run.
    t.Global().GetNode().SetActive(false);
    run.RunTo(1600);
    ASSERT_EQ(run.done.size(), 1u);
    EXPECT_NEAR(run.done[0], 1300.0, 10.0) << "the count's end, not the last landing plus 0.2 s";
}

TEST(CoinsTrail, AGivenStartPointIsUsedUnchanged)
{
    CountersFixture t;
    t.counters->AnimateTrail(
        CurrencyType::Coins, 1, [] {}, {200.0f, 300.0f, 0.0f}, false);
    ASSERT_EQ(t.FlyersAlive(), 1);
    // No frame has passed, so the flyer is still at its start point. The index relies on it being
    // the second child of the layer, after the background.
    const Platform::Vector3 at = t.layers.AnimationLayer().GetChild(1)->Transform().Position();
    EXPECT_NEAR(at.x, 200.0f, 1.0f);
    EXPECT_NEAR(at.y, 300.0f, 1.0f);
    EXPECT_FALSE(t.Background()->AmountPanel()->ActiveSelf());
}

// Whatever the remote record says, a trail lands and ends, with no more flyers than coins.
TEST(CoinsTrail, ABadAnimationConfigStillEndsEveryTrail)
{
    struct Case {
        const char* name;
        const char* config;
        int coins;
        std::size_t flyers;
    };
    // The expected number is the smaller of coins and limit, but at least one: limits of 0 and -5
    // both give 1 flyer for 30 coins, and the huge limit gives 7 for 7.
    const std::vector<Case> cases{
        {"zero durations and no flyers",
         R"({"walletPlateAnimationDurationSecs":0,"flyingAnimationFadeOutTime":0,"maxFlyingItems":0,)"
         R"("flyingDuration":0,"flyingFadeOutDelay":0,"timeBetweenFlyersSpawn":0})",
         30, 1},
        {"negative durations and flyers",
         R"({"walletPlateAnimationDurationSecs":-1,"flyingAnimationFadeOutTime":-2,"maxFlyingItems":-5,)"
         R"("flyingDuration":-0.8,"flyingFadeOutDelay":-3,"timeBetweenFlyersSpawn":-0.05})",
         30, 1},
        {"a huge flyer limit",
         R"({"walletPlateAnimationDurationSecs":0.5,"flyingAnimationFadeOutTime":0.3,"maxFlyingItems":2000000000,)"
         R"("flyingDuration":0.8,"flyingFadeOutDelay":0.2,"timeBetweenFlyersSpawn":0.05})",
         7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The + 1 skips the opening brace of the case's text, so the version and the settings join
        // into one JSON object.
        const std::string record = std::string(R"({"version":{"major":1,"minor":0,"patch":0},)") + (c.config + 1);
        CountersFixture t(record);
        TrailRun run(t, c.coins);
        run.RunTo(3000);
        EXPECT_EQ(run.flyers.size(), c.flyers);
        EXPECT_EQ(run.done.size(), 1u);
        EXPECT_EQ(t.Coins().IntegerDisplayValue(), CountersFixture::Balance + c.coins);
        EXPECT_EQ(t.FlyersAlive(), 0);
        // A counter still requested for animation here would mean that the trail ended without
        // releasing it.
        EXPECT_FALSE(t.Coins().IsRequestedForAnimation());
    }
}

} // namespace
} // namespace Orvane::Commerce::Testing
