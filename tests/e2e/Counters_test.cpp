/*
 * Follows one coin credit from the server to the screen, stepping the app's loop by hand so that
 * the animation times can be measured. A holder first hides the credit from the counter, the
 * profile refresh brings the new balance, and the trail then flies it to the global counter. The
 * loop samples flyers, counter and panel after every step, and the checks compare the recorded
 * times.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/ui/Text.h"
#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CoinsTrail.h"
#include "src/commerce/CountersManager.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/commerce/IntegerCurrencyCounterManager.h"
#include "src/screens/UILayers.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvane::E2e {
namespace {

using Commerce::CurrencyType;

// Counts living flyers among the direct children. The optional set keeps every node seen across
// calls, so it gives the total launched even when they are never all alive together.
int FlyersUnder(Platform::Node& layer, std::set<const Platform::Node*>* seen = nullptr)
{
    int alive = 0;
    for (const auto& child : layer.Children())
        if (child->GetComponent<Commerce::CoinsTrailFlyer>() && !child->IsDestroyed()) {
            ++alive;
            if (seen)
                seen->insert(child.get());
        }
    return alive;
}

// A credit of 30 coins on the server, applied by a profile refresh while a holder keeps the
// counter on the old figure, then flown to the global counter through the app's own tables.
TEST_F(E2eTest, ACreditedAmountFliesToTheGlobalCounterWhichCountsUpToTheNewBalance)
{
    AppStart& app = StartSignedIn();
    auto& counters = app.Managers()->Resolve<Commerce::CountersManager>();
    auto& coins =
        static_cast<Commerce::IntegerCurrencyCounterManager&>(counters.GetCounterManager(CurrencyType::Coins));
    Commerce::CurrencyCounter& global = *counters.GlobalCounter(CurrencyType::Coins);
    EXPECT_EQ(global.GetNode().Name(), "Global counter for [Coins]");
    const int before = app.Profile().Balance();
    EXPECT_EQ(coins.DisplayValue(), std::to_string(before));

    // Only the address matters: it identifies the holder, and the reset below has to pass the same
    // one.
    const int holder = 0;
    // Offsets the coming credit: with a balance of 100, the refresh gives 130 and the counter
    // still shows 130 - 30 = 100.
    counters.ModifyDisplayValue(CurrencyType::Coins, -30, &holder, false);
    backEnd.AddBalances(ServerAccount().at("id").get<int>(), 30, 0);
    Platform::Task<bool> refreshed = app.Profile().UpdateAccountInfoAsync();
    ASSERT_TRUE(app.WaitFor(refreshed));
    ASSERT_EQ(app.Profile().Balance(), before + 30);
    counters.UpdateDisplayValue(CurrencyType::Coins, false); // as the wallet does on a balance change
    EXPECT_EQ(coins.DisplayValue(), std::to_string(before));

    counters.ResetModifiedDisplayValue(CurrencyType::Coins, &holder, false);
    std::vector<double> done;
    double ms = 0.0;
    // The callback reads ms during Advance, before the step is added, so a call in the step from
    // 1440 to 1450 records 1440. The 10 ms tolerance below absorbs that.
    counters.AnimateTrail(
        CurrencyType::Coins, 30, [&] { done.push_back(ms); }, {0.0f, 0.0f, 0.0f}, true);
    Platform::Node& layer = app.Get<UILayers>().AnimationLayer();
    auto* background = layer.GetComponentInChildren<Commerce::AnimationBackground>(true);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->AmountText()->GetText(), "0");
    EXPECT_TRUE(global.IsVisible());
    EXPECT_EQ(global.GetNode().Parent(), &app.Get<UILayers>().CountersFrontLayer());

    std::set<const Platform::Node*> flyers;
    double countStart = -1.0;
    double reached = -1.0;
    double panelFull = -1.0;
    // Samples once before time moves, to catch flyers that exist from the start.
    FlyersUnder(layer, &flyers);
    while (ms < 1600.0) {
        app.loop.Advance(10);
        ms += 10.0;
        FlyersUnder(layer, &flyers);
        // Negative means not seen yet, so only the first change is kept, and an event that never
        // happens fails its time check.
        if (countStart < 0 && coins.IntegerDisplayValue() != before)
            countStart = ms;
        if (reached < 0 && coins.IntegerDisplayValue() == before + 30)
            reached = ms;
        if (panelFull < 0 && background->AmountText()->GetText() == "30")
            panelFull = ms;
    }
    EXPECT_EQ(flyers.size(), 10u);
    EXPECT_NEAR(countStart, 810.0, 10.0);
    EXPECT_NEAR(reached, 1300.0, 10.0);
    EXPECT_NEAR(panelFull, 500.0, 10.0);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], 1450.0, 10.0);
    EXPECT_EQ(FlyersUnder(layer), 0);
    EXPECT_EQ(global.GetNode().GetComponent<Commerce::FlyingTrail>(), nullptr);
    EXPECT_EQ(global.DisplayText()->GetText(), std::to_string(before + 30));
}

} // namespace
} // namespace Orvane::E2e
