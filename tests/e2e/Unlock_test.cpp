/*
 * Drives episode unlocking through the started app, from the commerce managers to the back end,
 * and compares what both sides hold afterwards. Each test picks the first comic whose access
 * record meets its condition, unlocks the episode at index 3 and then reads the logged requests
 * and the profile's balance. The fixture signs in before anything else, because the managers, the
 * counter watch and the token used for the search all come from that run. The signed-in account
 * starts with 50 coins: tests that spend coins look for a price of at most 50, and the
 * short-balance test adjusts the account to the price it finds.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "tests/e2e/PricedComic_testsupport.h"

#include "src/commerce/CurrencyCounterManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/commerce/ToonsAccessManager.h"
#include "src/core/time/ITimeManager.h"
#include "src/reader/screen/ReadPageScreenManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace Orvane::E2e {
namespace {

using Commerce::AccessType;
using Commerce::CurrencyType;
using Commerce::PurchasedItemType;
using nlohmann::json;

// The wallet must ask for this same path, or the recorder never receives an Init call.
constexpr const char* RunOutPath = "Screens/RunOutScreen";

// The run-out screen as the wallet opens it, keeping what it was given.
class RecordingRunOutScreen final : public Commerce::IRunOutScreen {
public:
    // Appends to a list and shows nothing, so a test can compare the number, order and arguments
    // of the openings.
    void Init(CurrencyType currencyType, int price, PurchasedItemType purchasedItemType,
              bool isAvailableWithPremium) override
    {
        Inits().emplace_back(currencyType, price, purchasedItemType, isAvailableWithPremium);
    }
    // Static, because the template creates the screen and the tests never hold the instance. The
    // list outlives both the screen and the test.
    static std::vector<std::tuple<CurrencyType, int, PurchasedItemType, bool>>& Inits()
    {
        static std::vector<std::tuple<CurrencyType, int, PurchasedItemType, bool>> inits;
        return inits;
    }
};

// Unlocks through the app's own tables against the development back end: a comic whose first
// three episodes are free, with the fourth locked.
class UnlockTest : public E2eTest {
protected:
    using Title = PricedComic;

    void SetUp() override
    {
        StartSignedIn();
        // Entries of an earlier test in the same process would otherwise still be here and break
        // an exact comparison of the list.
        RecordingRunOutScreen::Inits().clear();
        // A spend brings the coin counter to the front layer; each time it gets there counts.
        Commerce::CurrencyCounterManager& coins =
            run->Managers()->Resolve<Commerce::ICountersManager>().GetCounterManager(CurrencyType::Coins);
        // The event tells of a change but not of its direction, so the handler asks the counter.
        // Without the check, one show followed by one hide would count as two.
        spendWatch = coins.OnMainCounterOnFrontLayerVisibilityChanged().Subscribe([this, &coins] {
            if (coins.MainCounterIsVisibleOnFrontLayer())
                ++spendShows;
        });
        // Registered after the start, which puts in the app's own templates, so that the recorder
        // is the one in place.
        Platform::TemplateRegistry::Shared().Register(RunOutPath, [](Platform::Node& root) {
            root.SetName("RunOutScreen");
            root.AddComponent<RecordingRunOutScreen>();
        });
    }
    void TearDown() override
    {
        // The next start registers the app's own templates again.
        Platform::TemplateRegistry::Shared().Unregister(RunOutPath);
        E2eTest::TearDown();
    }

    // The first comic whose access record (the server's own) satisfies the condition.
    Title FindComic(const std::function<bool(const json& access)>& condition)
    {
        // Dereferences the token, so it needs a signed-in run. The tests check the returned id
        // against 0 before they index the episodes.
        return FindPricedComic(backEnd, *run->Auth().Token(), condition);
    }
    // A missing field or one that is not a boolean throws, so it can't pass for a false flag.
    static bool Flag(const json& access, const char* name) { return access.at(name).get<bool>(); }

    Commerce::ToonsAccessManager& Access() { return run->Managers()->Resolve<Commerce::ToonsAccessManager>(); }
    Commerce::CurrenciesManager& Wallet() { return run->Managers()->Resolve<Commerce::CurrenciesManager>(); }
    Reader::ReadPageScreenManager& Reader() { return run->Managers()->Resolve<Reader::ReadPageScreenManager>(); }
    int SpendAnimations() const { return spendShows; }
    // The word is the last part of the route, so each kind of access is counted apart: a coin
    // unlock does not show up under "daily_pass".
    json UnlockPosts(const Title& title, int episodeId, const std::string& word) const
    {
        return backEnd.RequestsTo("POST", "/api/v1/toons/" + std::to_string(title.id) + "/episodes/" +
                                              std::to_string(episodeId) + "/unlock/" + word);
    }
    // Read from the server's account and not from the app's profile, so that a test can hold one
    // against the other.
    json ServerBalances() const { return ServerAccount()["balances"]; }
    // Being opened is not enough: the page also has to be done loading.
    bool ReaderOn(const Title& title, int episodeId)
    {
        return Reader().IsReadPageAlreadyOpened(title.id, episodeId) && !Reader().IsLoading();
    }
    // Says only that the task ended without failing. A refused unlock also ends this way, with
    // false as its result, so tests read the result separately.
    bool Finish(const Platform::Task<bool>& task) { return run->WaitFor(task) && task.IsCompletedSuccessfully(); }

    Platform::Subscription spendWatch;
    int spendShows = 0;
};

TEST_F(UnlockTest, CoinsSpendThePriceAndTheReaderMovesOnAfterTheSpendAnimation)
{
    const Title title = FindComic([](const json& access) { return access["episode_price"].get<int>() <= 50; });
    ASSERT_NE(title.id, 0);
    const int third = title.episodes[2];
    const int fourth = title.episodes[3];
    // The reader needs to stand on an episode first, or there would be no move to observe after
    // the unlock.
    Reader().OpenOrUpdateAsync(title.id, third, false);
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOn(title, third); }));

    int coinChanges = 0;
    // Subscribed before the gate, because the gate itself raises the first of the two expected
    // changes.
    const Platform::Subscription changes = Wallet().OnCurrencyAmountChanged().Subscribe([&](CurrencyType currency) {
        if (currency == CurrencyType::Coins)
            ++coinChanges;
    });
    // As the unlock popup does: the gate, then the unlock.
    ASSERT_TRUE(Wallet().IsNeedShowRunOutOrLogIn(CurrencyType::Coins, title.price, title.subscription, false,
                                                 PurchasedItemType::Episode));
    // Not awaited yet: the task stays open while the spend plays, and the checks below look at the
    // state in between.
    const Platform::Task<bool> unlocking =
        Access().UnlockEpisode(title.id, fourth, AccessType::Coins, Protocol::ToonTypeSingle::Comic, true);
    ASSERT_TRUE(run->WaitUntil([&] { return SpendAnimations() == 1; }));

    EXPECT_EQ(UnlockPosts(title, fourth, "coins").size(), 1u);
    // With a price of 30, the server, the profile and the wallet must all say 20 while the
    // animation is still running.
    EXPECT_EQ(ServerBalances()["coins"].get<int>(), 50 - title.price);
    EXPECT_EQ(run->Profile().Balance(), 50 - title.price);
    EXPECT_EQ(Wallet().GetAmount(CurrencyType::Coins), 50 - title.price);
    EXPECT_EQ(coinChanges, 2); // the gate, then the new balance

    // The reader stays where it is while the spend plays.
    run->loop.Advance(Commerce::ToonsAccessManager::SpendAnimationMs - 100);
    EXPECT_FALSE(unlocking.IsCompleted());
    EXPECT_TRUE(Reader().IsReadPageAlreadyOpened(title.id, third));
    // The clock stood 100 ms before the end of the animation; 200 ms more puts it 100 ms past the
    // end.
    run->loop.Advance(200);
    ASSERT_TRUE(Finish(unlocking));
    EXPECT_TRUE(unlocking.GetResult());
    EXPECT_TRUE(run->WaitUntil([&] { return ReaderOn(title, fourth); }));
    // Counted again after the move, since opening the fourth episode must not send a second
    // unlock.
    EXPECT_EQ(UnlockPosts(title, fourth, "coins").size(), 1u);
}

TEST_F(UnlockTest, TheDailyPassKeepsTheBalanceAndWaitsADayForTheNextEpisode)
{
    // Leaves out comics that also take the ad pass, so the daily pass is the only pass in play.
    const Title title =
        FindComic([](const json& access) { return Flag(access, "daily_pass") && !Flag(access, "ad_pass"); });
    ASSERT_NE(title.id, 0);
    const int fourth = title.episodes[3];
    const Platform::Task<bool> unlocking =
        Access().UnlockEpisode(title.id, fourth, AccessType::DailyPass, Protocol::ToonTypeSingle::Comic, false);
    ASSERT_TRUE(Finish(unlocking));
    EXPECT_TRUE(unlocking.GetResult());
    EXPECT_EQ(UnlockPosts(title, fourth, "daily_pass").size(), 1u);
    EXPECT_EQ(ServerBalances()["coins"].get<int>(), 50);
    EXPECT_EQ(run->Profile().Balance(), 50);
    EXPECT_EQ(SpendAnimations(), 0);

    // Fetched after the unlock, so that the expiry and the pass timer include its effect.
    const Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
        Access().GetToonAccess(title.id, false, {});
    ASSERT_TRUE(run->WaitFor(fetching));
    const auto& record = fetching.GetResult();
    ASSERT_NE(record, nullptr);
    const std::optional<DateTime> expiresAt = Access().GetAccessExpiresAt(*record, fourth);
    ASSERT_TRUE(expiresAt.has_value()); // 72 hours of access
    // The hour of slack absorbs the time the test itself takes: 72 hours granted may already read
    // as 71 hours and 59 minutes.
    EXPECT_GT(*expiresAt - run->Get<ITimeManager>().UtcNow(), TimeSpan::FromHours(71));
    EXPECT_FALSE(Access().IsDailyPassInteractable(*record, title.episodes[4]));
    // The same slack as above, for a wait of one day.
    EXPECT_GT(Access().GetPassTimerLeft(record->dailyPassAvailableAt), TimeSpan::FromHours(23));
}

TEST_F(UnlockTest, TheAdPassSpendsATokenWithoutTheSpendAnimation)
{
    const Title title =
        FindComic([](const json& access) { return Flag(access, "ad_pass") && !Flag(access, "daily_pass"); });
    ASSERT_NE(title.id, 0);
    const int fourth = title.episodes[3];
    const Platform::Task<bool> unlocking =
        Access().UnlockEpisode(title.id, fourth, AccessType::AddPass, Protocol::ToonTypeSingle::Comic, false);
    ASSERT_TRUE(Finish(unlocking));
    EXPECT_TRUE(unlocking.GetResult());
    EXPECT_EQ(UnlockPosts(title, fourth, "ad_pass").size(), 1u);
    // One token is spent and two remain, so the account starts with three.
    EXPECT_EQ(ServerBalances()["ad_pass_tokens"].get<int>(), 2);
    EXPECT_EQ(run->Profile().AdPassBalance(), 2);
    EXPECT_EQ(run->Profile().Balance(), 50);
    EXPECT_EQ(SpendAnimations(), 0);
}

TEST_F(UnlockTest, AShortBalanceSendsNothingAndAsksForTheRunOutScreen)
{
    const Title title = FindComic([](const json&) { return true; });
    ASSERT_NE(title.id, 0);
    const int fourth = title.episodes[3];
    // Adds a difference, not a total. For a price of 30 it is 30 - 1 - 50 = -21, which turns 50
    // coins into 29, one short.
    backEnd.AddBalances(ServerAccount()["id"].get<int>(), title.price - 1 - 50, 0);
    // The balance was changed on the server, so the profile must fetch it before the gate can see
    // the shortage.
    const Platform::Task<bool> refreshing = run->Profile().UpdateAccountInfoAsync();
    ASSERT_TRUE(Finish(refreshing));
    ASSERT_EQ(run->Profile().Balance(), title.price - 1);

    // False means that the purchase can't go on and the run-out screen was asked for; with enough
    // coins the same call returns true.
    EXPECT_FALSE(Wallet().IsNeedShowRunOutOrLogIn(CurrencyType::Coins, title.price, title.subscription, false,
                                                  PurchasedItemType::Episode));
    const Platform::Task<bool> unlocking =
        Access().UnlockEpisode(title.id, fourth, AccessType::Coins, Protocol::ToonTypeSingle::Comic, false);
    ASSERT_TRUE(Finish(unlocking));
    EXPECT_FALSE(unlocking.GetResult());
    // Comes before the check for absence, so that a request already under way would be in the log.
    Barrier();
    EXPECT_TRUE(UnlockPosts(title, fourth, "coins").empty());
    using Init = std::tuple<CurrencyType, int, PurchasedItemType, bool>;
    // Two openings in this order: the gate passes on the item type it was given, while the unlock,
    // which checks the balance again, reports Unknown.
    EXPECT_EQ(RecordingRunOutScreen::Inits(),
              (std::vector<Init>{{CurrencyType::Coins, title.price, PurchasedItemType::Episode, title.subscription},
                                 {CurrencyType::Coins, title.price, PurchasedItemType::Unknown, title.subscription}}));
    EXPECT_EQ(run->Profile().Balance(), title.price - 1);
}

TEST_F(UnlockTest, ASilentUnlockSpendsThePriceWithoutAnyInterface)
{
    const Title title = FindComic([](const json& access) { return access["episode_price"].get<int>() <= 50; });
    ASSERT_NE(title.id, 0);
    const int fourth = title.episodes[3];
    const Platform::Task<bool> unlocking = Access().UnlockEpisodeSilently(title.id, fourth, AccessType::Coins);
    ASSERT_TRUE(Finish(unlocking));
    EXPECT_TRUE(unlocking.GetResult());
    EXPECT_EQ(UnlockPosts(title, fourth, "coins").size(), 1u);
    EXPECT_EQ(run->Profile().Balance(), 50 - title.price);
    EXPECT_EQ(SpendAnimations(), 0);
    EXPECT_EQ(Reader().Screen(), nullptr);

    // The answer's record is the cached one: asking again sends nothing.
    const std::string accessPath = "/api/v1/toons/" + std::to_string(title.id) + "/access";
    // Taken as a baseline instead of expecting zero, because earlier steps may have fetched the
    // record themselves.
    const std::size_t fetches = backEnd.RequestsTo("GET", accessPath).size();
    const Platform::Task<bool> asking = Access().HasToonAccess(title.id, fourth);
    ASSERT_TRUE(Finish(asking));
    EXPECT_TRUE(asking.GetResult());
    Barrier();
    EXPECT_EQ(backEnd.RequestsTo("GET", accessPath).size(), fetches);
}

} // namespace
} // namespace Orvane::E2e
