/*
 * Tests the counters as a whole, through a fixture that joins the manager, the layout, a screen
 * stack, a wallet and a loop moved by hand in milliseconds. A test opens screens or makes
 * requests, advances the loop where time matters, and then reads visibility, displayed text and
 * interactivity. Log lines are collected in the fixture's errors, so failures are checked by their
 * exact text. Table tests build a new fixture for each row, so no screen, request or error carries
 * over.
 */
#include "platform/input/PointerEventData.h"
#include "platform/ui/Button.h"
#include "src/commerce/CountersFixture_testsupport.h"
#include "src/commerce/CurrencyCountText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvane::Commerce::Testing {
namespace {

// Calls the button's click handler directly, without any hit testing. The counter must have a
// button in its node tree.
void TapCounter(CurrencyCounter& counter)
{
    Platform::PointerEventData click;
    counter.GetNode().GetComponentInChildren<Platform::Button>()->OnPointerClick(click);
}

// Null counts as not shown, so the tables can expect false for a screen that has no local counter
// at all.
bool CounterShown(CurrencyCounter* counter)
{
    return counter && counter->IsVisible();
}

// Checks the state right after the start, with no screen open: the coin counter exists and already
// shows the balance of 100, but nothing has asked for it, so it is hidden. AdPass has no manager
// because Initialize creates one for Coins only.
TEST(CountersManager, InitialisationMakesTheHiddenGlobalCoinCounterShowingTheBalance)
{
    CountersFixture t;
    ASSERT_TRUE(t.started);
    EXPECT_TRUE(t.counters->HasCounterManager(CurrencyType::Coins));
    EXPECT_FALSE(t.counters->HasCounterManager(CurrencyType::AdPass));
    CurrencyCounter& global = t.Global();
    EXPECT_EQ(global.GetNode().Name(), "Global counter for [Coins]");
    EXPECT_TRUE(global.IsGlobal());
    EXPECT_FALSE(global.IsVisible());
    EXPECT_EQ(global.BoundManager(), &t.Coins());
    EXPECT_EQ(t.Coins().DisplayValue(), "100");
    EXPECT_EQ(global.DisplayText()->GetText(), "100");
    EXPECT_EQ(t.Coins().LogChannel(), "IntegerCurrencyCounterManager_Coins");
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

// Which counters the walk over the stack shows.
TEST(CountersManager, TheVisibilityWalkFollowsTheStackFromTheTopDown)
{
    // The globalOnFront value is compared only in rows where globalVisible is true; in the others
    // it has no effect.
    struct Case {
        const char* name;
        std::function<void(CountersFixture&)> build;
        bool globalVisible;
        bool globalOnFront;
        bool bottomLocalVisible;
    };
    const std::vector<Case> cases{
        {"a popup over a screen with a local counter keeps that counter",
         [](CountersFixture& t) {
             // The popup makes no request of its own, so the walk goes on to the screen below and
             // finds its local counter.
             t.Open<OpaqueScreen>(true);
             t.Open<PlainPopup>();
         },
         false, false, true},
        {"a global-counter request below a non-popup screen hides everything",
         [](CountersFixture& t) {
             t.Open<OpaqueScreen>(true);
             auto& popup = t.Open<PlainPopup>();
             t.counters->RequestGlobalCounter(CurrencyType::Coins, popup, true);
             // This screen lies above the popup that asked and is not a popup itself, so the
             // request below it no longer counts.
             t.Open<SeeThroughScreen>();
         },
         false, false, false},
        {"a top popup asking for the global counter has it on the front layer",
         [](CountersFixture& t) {
             t.Open<OpaqueScreen>(true);
             auto& popup = t.Open<PlainPopup>();
             // The popup that asks is the top of the stack, which puts the global counter on the
             // front layer and hides the local one below.
             t.counters->RequestGlobalCounter(CurrencyType::Coins, popup, true);
         },
         true, true, false},
        {"a popup below the top asks for the default layer",
         [](CountersFixture& t) {
             t.Open<OpaqueScreen>();
             auto& popup = t.Open<PlainPopup>();
             t.counters->RequestGlobalCounter(CurrencyType::Coins, popup, true);
             // With another popup on top, the one that asked is no longer first. Its request still
             // shows the global counter, but on the default layer.
             t.Open<OtherPopup>();
         },
         true, false, false},
        {"an opaque screen without counters hides everything",
         [](CountersFixture& t) {
             t.Open<OpaqueScreen>(true);
             // The walk ends at the upper opaque screen, so the local counter of the first one is
             // never reached.
             t.Open<OpaqueScreen>();
         },
         false, false, false},
        {"a stack of transparent screens without counters keeps what was shown",
         [](CountersFixture& t) {
             auto& popup = t.Open<PlainPopup>();
             t.counters->RequestGlobalCounter(CurrencyType::Coins, popup, true);
             // After the withdrawal no screen has a counter or a request, and none is opaque. The
             // walk reaches no decision, so the state of the earlier request stays: visible and on
             // the front layer.
             t.counters->RequestGlobalCounter(CurrencyType::Coins, popup, false);
         },
         true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountersFixture t;
        c.build(t);
        EXPECT_EQ(t.Global().IsVisible(), c.globalVisible);
        if (c.globalVisible) {
            EXPECT_EQ(t.GlobalOnFront(), c.globalOnFront);
        }
        // The front of the list is the screen opened first, which is the bottom of the stack.
        EXPECT_EQ(CounterShown(CountersFixture::LocalCounterOf(*t.screens.Screens().front())), c.bottomLocalVisible);
    }
}

TEST(CountersManager, ALocalCounterAskedToGiveWayStaysHiddenWhileAnyMainCounterIsVisible)
{
    CountersFixture t;
    // The first flag gives the screen a local counter; the second makes that counter give way to
    // visible main counters.
    auto& flagged = t.Open<OpaqueScreen>(true, true);
    auto& plain = t.Open<OtherPopup>(true);
    // Closing the popup brings the flagged screen back to the top. The zero step runs the loop
    // once without moving time, and the counter must be showing before the real check starts.
    t.screens.CloseScreen(plain, true, true);
    t.loop().Advance(0);
    ASSERT_TRUE(CounterShown(CountersFixture::LocalCounterOf(flagged)));

    // Another currency's main counter is showing.
    t.Coins().SetAnyMainCounterVisible(true);
    // The flag is followed by an explicit update, in the same order that CountersManager uses when
    // a main counter changes visibility.
    t.Coins().UpdateCountersVisibility();
    EXPECT_FALSE(CounterShown(CountersFixture::LocalCounterOf(flagged)));
    t.Coins().SetAnyMainCounterVisible(false);
    t.Coins().UpdateCountersVisibility();
    EXPECT_TRUE(CounterShown(CountersFixture::LocalCounterOf(flagged)));
}

// The walk starts at the top and passes over each Inherit. For BlockScreenChanges, Inherit,
// Inherit, written bottom first, it skips two and ends at BlockScreenChanges. A screen without a
// request ends it with Interactable, and so does running out of screens.
TEST(CountersManager, InheritTakesTheFirstRealRequestBelowAndStopsAtAScreenWithout)
{
    using CI = CounterInteractivity;
    struct Case {
        const char* name;
        std::vector<std::optional<CI>> requests; // bottom first; none: no request
        CI expected;
    };
    const std::vector<Case> cases{
        {"the top's own request", {CI::BlockScreenChanges, CI::BlockAll}, CI::BlockAll},
        {"inherit from the screen below", {CI::BlockAll, CI::Inherit}, CI::BlockAll},
        {"inherit through inherit", {CI::BlockScreenChanges, CI::Inherit, CI::Inherit}, CI::BlockScreenChanges},
        {"inherit down to a screen without a request", {std::nullopt, CI::Inherit}, CI::Interactable},
        {"a top without a request", {CI::BlockAll, std::nullopt}, CI::Interactable},
        {"only inherits", {CI::Inherit, CI::Inherit}, CI::Interactable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountersFixture t;
        std::vector<BaseScreen*> opened;
        // The two popup types alternate by index, so no popup is opened directly above one of its
        // own type.
        for (std::size_t i = 0; i < c.requests.size(); ++i)
            opened.push_back(i % 2 == 0 ? static_cast<BaseScreen*>(&t.Open<PlainPopup>())
                                        : static_cast<BaseScreen*>(&t.Open<OtherPopup>()));
        // Requests are made only after the whole stack is open, so each row is judged on its final
        // order of screens.
        for (std::size_t i = 0; i < c.requests.size(); ++i)
            if (c.requests[i])
                t.counters->RequestInteractivity(CurrencyType::Coins, *opened[i], *c.requests[i]);
        EXPECT_EQ(t.Coins().Interactivity(), c.expected);
        EXPECT_TRUE(t.errors.empty());
    }
}

TEST(CountersManager, InheritWithOtherFlagsIsLoggedAndTakenAsInherit)
{
    CountersFixture t;
    auto& below = t.Open<PlainPopup>();
    auto& top = t.Open<OtherPopup>();
    t.counters->RequestInteractivity(CurrencyType::Coins, below, CounterInteractivity::BlockScreenChanges);
    int changes = 0;
    // Subscribed after the request of the lower popup, so the count covers only what the top one
    // causes. Its first request moves the result from Interactable to BlockScreenChanges, which is
    // one change.
    Platform::Subscription changed = t.Coins().OnInteractivityChanged().Subscribe([&changes] { ++changes; });
    t.counters->RequestInteractivity(CurrencyType::Coins, top,
                                     CounterInteractivity::Inherit | CounterInteractivity::BlockAll);
    // Inherit wins over the flag passed with it: the top is stored as plain Inherit and takes
    // BlockScreenChanges from below, not BlockAll.
    EXPECT_EQ(t.Coins().GetRequestedInteractivity(top), CounterInteractivity::Inherit);
    EXPECT_EQ(t.Coins().Interactivity(), CounterInteractivity::BlockScreenChanges);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "[IntegerCurrencyCounterManager_Coins] Inherit in combination with other flags is not "
                           "supported. Other flags will be ignored. Passed flags: BlockAll, Inherit");
    // Interactable withdraws the request.
    t.counters->RequestInteractivity(CurrencyType::Coins, top, CounterInteractivity::BlockAll);
    EXPECT_EQ(changes, 2);
    t.counters->RequestInteractivity(CurrencyType::Coins, top, CounterInteractivity::BlockAll);
    EXPECT_EQ(changes, 2) << "the same request again changes nothing";
    t.counters->RequestInteractivity(CurrencyType::Coins, top, CounterInteractivity::Interactable);
    EXPECT_EQ(t.Coins().GetRequestedInteractivity(top), CounterInteractivity::Interactable);
    // With its request gone the top ends the walk, so the BlockScreenChanges still held by the
    // lower popup does not show through.
    EXPECT_EQ(t.Coins().Interactivity(), CounterInteractivity::Interactable);
    EXPECT_EQ(changes, 3);
}

TEST(CountersManager, AModificationThatSumsToZeroIsGoneAndAResetWithoutOneDoesNotRefresh)
{
    CountersFixture t;
    // A plain text of the currency follows the same number.
    Platform::Node& label = t.layers.Screens().CreateChild("Label");
    auto& labelText = label.AddComponent<Platform::Text>();
    label.AddComponent<CurrencyCountText>().Inject(t.container);
    t.loop().Advance(0);
    EXPECT_EQ(labelText.GetText(), "100");
    // Only the address of this variable matters: it is the link under which modifications are
    // summed and later reset.
    const int owner = 0;
    t.counters->ModifyDisplayValue(CurrencyType::Coins, -30, &owner, true);
    EXPECT_EQ(t.Coins().DisplayValue(), "70");
    EXPECT_EQ(labelText.GetText(), "70");
    // -30 and 30 under the same link add up to zero, which removes the entry. That is why the
    // reset below finds nothing and returns false.
    t.counters->ModifyDisplayValue(CurrencyType::Coins, 30, &owner, true);
    EXPECT_EQ(t.Coins().DisplayValue(), "100");
    // The wallet changes without telling the counters, so the display stays at 100 until something
    // refreshes it. The failed reset must not be that something, even though it asks for an
    // update.
    t.wallet.amounts[CurrencyType::Coins] = 150;
    EXPECT_FALSE(t.Coins().ResetModifiedDisplayValue(&owner, true));
    EXPECT_EQ(t.Coins().DisplayValue(), "100");
    // The text is again 100, but now it comes from the new balance: 150 - 50. Resetting the link
    // then uncovers the full 150.
    t.counters->SubstractDisplayValues({{CurrencyType::Coins, 50}}, &owner, true);
    EXPECT_EQ(t.Coins().DisplayValue(), "100");
    t.counters->ResetModifiedDisplayValue(CurrencyType::Coins, &owner, true);
    EXPECT_EQ(t.Coins().DisplayValue(), "150");
}

// The count runs from 100 towards 200 and is given the new target of 300 halfway. The plain
// refresh must neither jump nor end the count; it carries on from the number shown, and the
// callback of the first count is never called.
TEST(CountersManager, APlainRefreshDuringACountContinuesTheCountAndDropsTheKilledCallback)
{
    CountersFixture t;
    int firstDone = 0;
    t.wallet.amounts[CurrencyType::Coins] = 200;
    t.Coins().UpdateDisplayValue(true, [&firstDone] { ++firstDone; });
    t.loop().Advance(250); // half of the shipped 0.5 s
    const int halfway = t.Coins().IntegerDisplayValue();
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 200);
    t.wallet.amounts[CurrencyType::Coins] = 300;
    t.counters->UpdateDisplayValue(CurrencyType::Coins, false);
    EXPECT_EQ(t.Coins().IntegerDisplayValue(), halfway) << "no jump";
    EXPECT_TRUE(t.Coins().DisplayValueAnimationInProgress());
    // This is 500 ms after the first start but only 250 ms after the refresh. A value still below
    // 300 shows that the refresh began a new full duration.
    t.loop().Advance(250);
    EXPECT_LT(t.Coins().IntegerDisplayValue(), 300);
    // Now 550 ms have passed since the refresh, more than the 0.5 s of a count.
    t.loop().Advance(300);
    EXPECT_EQ(t.Coins().DisplayValue(), "300");
    EXPECT_FALSE(t.Coins().DisplayValueAnimationInProgress());
    EXPECT_EQ(firstDone, 0);
}

// At half time scale the 0.5 s count takes 1000 ms, and the unscaled hold adds 1000 ms, so the end
// is due at 2000 ms. A scaled hold would last until 3000 ms.
TEST(CountersManager, ASpendHoldsTheGlobalCounterInFrontForOneUnscaledSecondAfterItsCount)
{
    CountersFixture t;
    t.Open<OpaqueScreen>(true);
    t.loop().SetTimeScale(0.5); // the count slows to 1 s; the hold does not
    t.wallet.amounts[CurrencyType::Coins] = 90;
    t.counters->AnimateSpend(CurrencyType::Coins);
    EXPECT_TRUE(t.Global().IsVisible());
    EXPECT_TRUE(t.GlobalOnFront());
    EXPECT_EQ(t.Coins().Interactivity(), CounterInteractivity::BlockAll);
    EXPECT_FALSE(CounterShown(CountersFixture::LocalCounterOf(*t.screens.GetTopScreen())));
    // Stops at 1950 ms, just before the end. The second loop goes on to 2050 ms, just past it, so
    // the two checks enclose the expected moment.
    for (int ms = 0; ms < 1950; ms += 50)
        t.loop().Advance(50);
    EXPECT_TRUE(t.Global().IsVisible());
    EXPECT_EQ(t.Coins().DisplayValue(), "90");
    for (int ms = 0; ms < 100; ms += 50)
        t.loop().Advance(50);
    EXPECT_FALSE(t.Global().IsVisible());
    EXPECT_TRUE(CounterShown(CountersFixture::LocalCounterOf(*t.screens.GetTopScreen())));
    EXPECT_EQ(t.Coins().Interactivity(), CounterInteractivity::Interactable);
}

// The popup is on top when the spend starts, so the spend belongs to it. Closing it ends the hold
// at once: the zero step moves no time, yet the global counter is gone.
TEST(CountersManager, ASpendEndsEarlyWhenTheScreenThatSpentLeavesTheStack)
{
    CountersFixture t;
    t.Open<OpaqueScreen>(true);
    auto& popup = t.Open<PlainPopup>();
    t.counters->AnimateSpend(CurrencyType::Coins);
    ASSERT_TRUE(t.Global().IsVisible());
    t.screens.CloseScreen(popup, true, true);
    t.loop().Advance(0);
    EXPECT_FALSE(t.Global().IsVisible());
    EXPECT_FALSE(t.Coins().IsRequestedForAnimation());
}

// All three calls return before any manager is looked up. Only the zero amount with a callback is
// logged, which is why one error is expected although one of the negative calls has a callback
// too.
TEST(CountersManager, AZeroTrailWithACallbackIsLoggedAndNothingFlies)
{
    CountersFixture t;
    int called = 0;
    t.counters->AnimateTrail(
        CurrencyType::Coins, 0, [&called] { ++called; }, {}, true);
    t.counters->AnimateTrail(CurrencyType::Coins, -5, nullptr, {}, true);
    t.counters->AnimateTrail(
        CurrencyType::Coins, -5, [&called] { ++called; }, {}, true);
    // Long enough for a trail to have started and called back, had one been launched.
    t.loop().Advance(3000);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(t.Global().GetNode().GetComponent<FlyingTrail>(), nullptr);
    EXPECT_EQ(t.FlyersAlive(), 0);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "[CountersManager] Amount is zero, but callback is not null. Callback won't be called");
}

// Empty settings make Initialize log the missing entry and go on without a manager. The screen
// still builds its local counter, which simply stays unbound, and later calls for the currency do
// nothing but log.
TEST(CountersManager, ACurrencyWithoutSettingsLeavesItsViewsUnboundWithALogLine)
{
    CountersFixture t({}, CurrenciesSettings{});
    EXPECT_FALSE(t.counters->HasCounterManager(CurrencyType::Coins));
    auto& screen = t.Open<OpaqueScreen>(true);
    t.loop().Advance(20);
    CurrencyCounter* local = CountersFixture::LocalCounterOf(screen);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->BoundManager(), nullptr);
    t.counters->UpdateDisplayValue(CurrencyType::Coins, true);
    t.counters->AnimateTrail(
        CurrencyType::Coins, 5, [] {}, {}, false);
    // Only the first line is compared, as it comes from the initialisation; the lookups above add
    // lines of their own after it.
    ASSERT_FALSE(t.errors.empty());
    EXPECT_EQ(t.errors[0], "[CountersManager] Unable to create the counters of Coins: the currency has no entry in "
                           "Settings/CurrenciesSettings");
}

TEST(CountersManager, VisibleCountersStackFromTheTopRightWithoutGapsForHiddenOnes)
{
    CountersFixture t;
    std::vector<CurrencyCounter*> counters;
    for (int i = 0; i < 3; ++i) {
        Platform::Node& node = t.layout->GetNode().CreateChild("Counter" + std::to_string(i));
        // AdPass has no manager here, so nothing but the calls below shows or hides these
        // counters. The global coin counter is in the layout as well, but it is hidden and takes
        // no place.
        DefaultCurrencyCounter::BuildView(node, CurrencyType::AdPass);
        counters.push_back(node.GetComponent<CurrencyCounter>());
        t.layout->AddCounter(*counters.back());
    }
    // UpdateLayout is never called by hand: the layout follows each counter's visibility and
    // places the column itself.
    counters[0]->ManagerShow();
    counters[1]->ManagerHide();
    counters[2]->ManagerShow();
    // The hidden middle counter takes no step of 150, so the third stands second, at -40 - 150 =
    // -190. Once the middle one shows, it gets -190 and the third moves down to -340.
    EXPECT_EQ(counters[0]->Transform().AnchoredPosition(), Platform::Vector2(-40.0f, -40.0f));
    EXPECT_EQ(counters[2]->Transform().AnchoredPosition(), Platform::Vector2(-40.0f, -190.0f));
    counters[1]->ManagerShow();
    EXPECT_EQ(counters[1]->Transform().AnchoredPosition(), Platform::Vector2(-40.0f, -190.0f));
    EXPECT_EQ(counters[2]->Transform().AnchoredPosition(), Platform::Vector2(-40.0f, -340.0f));
}

// One local counter is taken through three states: free without a request, blocked by BlockAll,
// and free again. The plus sign and the tap must change together each time.
TEST(CountersManager, ThePlusSignAndTheTapFollowTheBlock)
{
    CountersFixture t;
    auto& screen = t.Open<OpaqueScreen>(true);
    t.loop().Advance(20);
    auto* counter = static_cast<DefaultCurrencyCounter*>(CountersFixture::LocalCounterOf(screen));
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->PlusSign()->ActiveSelf());
    EXPECT_TRUE(counter->Interactable());

    // No shop is built yet: the tap fails softly, with the stack's log line.
    TapCounter(*counter);
    // The tap did try to open the shop, as the log line proves, but without a template the stack
    // keeps its single screen.
    EXPECT_EQ(t.screens.Screens().size(), 1u);
    EXPECT_FALSE(t.errors.empty());

    t.counters->RequestInteractivity(CurrencyType::Coins, screen, CounterInteractivity::BlockAll);
    EXPECT_FALSE(counter->PlusSign()->ActiveSelf());
    EXPECT_FALSE(counter->Interactable());
    // Registered while the counter is blocked, so that the unchanged stack after the next tap is
    // due to the block and not to a missing template.
    t.templates.Register("Screens/ShopScreen", [](Platform::Node& root) { root.AddComponent<ShopStandIn>(); });
    TapCounter(*counter);
    EXPECT_EQ(t.screens.Screens().size(), 1u) << "a blocked counter opens nothing";

    t.counters->RequestInteractivity(CurrencyType::Coins, screen, CounterInteractivity::Interactable);
    EXPECT_TRUE(counter->PlusSign()->ActiveSelf());
    TapCounter(*counter);
    EXPECT_NE(t.screens.FindScreen<ShopStandIn>(), nullptr);
}

} // namespace
} // namespace Orvane::Commerce::Testing
