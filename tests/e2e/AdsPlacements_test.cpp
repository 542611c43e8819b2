/*
 * Runs rewarded ads through `AdManager` from show to confirmation, against a local ad SDK, a test
 * back end and a clock that the tests advance. They cover view counts, cooldowns, daily limits,
 * retries of a failed catalogue load and a change of account. Some tests use the app's own
 * manager; others build a second one over the app's services, to see its statuses from the start
 * or to replace a dependency. Outcomes gather in `results` and `statuses`, so `results` is cleared
 * before a new view is judged.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/device/DeviceFolders.h"
#include "platform/scene/Node.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/ui/Button.h"
#include "src/backend/client/Client.h"
#include "src/backend/requests/catalogue/GetApplovinStatusRequest.h"
#include "src/commerce/bank/ProductLoader.h"
#include "src/commerce/cashier/ICashierService.h"
#include "src/community/ILoginController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/LocalStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/engagement/AppLovinAdProvider.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ads/AdManager.h"
#include "src/screens/UiBlocker.h"
#include "src/core/storage/IStorage.h"
#include "tests/doubles/LoginControllerDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Engagement::AdManager;
using Engagement::AdResult;
using nlohmann::json;
using Status = Engagement::IAdManager::StatusType;

const json Version{{"major", 99}, {"minor", 0}, {"patch", 0}};

// Shared helpers for finding the ad services, playing ads and building a manager under
// observation.
class AdsPlacementsTest : public E2eTest {
protected:
    AdsPlacementsTest()
    {
        // This state belongs to the process and outlives a test, so it is cleared both before and
        // after each one. Otherwise the outcome could depend on which test ran earlier.
        Analytics::AppLovinManager::ResetProcessStateForTests();
        Analytics::AppsFlyerManager::ResetProcessStateForTests();
    }
    ~AdsPlacementsTest() override
    {
        // The second manager goes first, while the services it refers to still exist and before
        // the process state is cleared under it.
        watched.reset();
        Analytics::AppLovinManager::ResetProcessStateForTests();
        Analytics::AppsFlyerManager::ResetProcessStateForTests();
    }

    Platform::Sdk::LocalAdMediation& Sdk() { return run->Project().Resolve<Platform::Sdk::LocalAdMediation>(); }
    Analytics::AppLovinAdProvider& Provider() { return run->Get<Analytics::AppLovinAdProvider>(); }
    AdManager& Ads() { return run->Managers()->Resolve<AdManager>(); }
    UiBlocker& Blocker() { return run->Get<UiBlocker>(); }
    InternetConnectionCheckManager& Connection() { return run->Managers()->Resolve<InternetConnectionCheckManager>(); }

    void SetPlacements(const json& placements)
    {
        // The config value is itself JSON text, hence the inner `dump()`: the placements are a
        // document inside a string, not nested objects.
        backEnd.SetRemoteConfig(
            json{{"placements_config", json{{"version", Version}, {"placements", placements}}.dump()}});
    }
    void WaitForLoadedAds()
    {
        ASSERT_TRUE(run->WaitUntil([&] { return Provider().IsInitialized(); }));
        // The provider must be initialized before the clock moves, so that loading has started
        // when the load time passes. A failed assertion leaves this helper only, not the test that
        // called it.
        run->loop.Advance(Platform::Sdk::LocalAdMediation::LoadMs);
        ASSERT_TRUE(run->WaitUntil([&] { return Ads().IsRewardedVideoAvailable("AdPass1"); }));
    }
    void Show(AdManager& ads, const char* id)
    {
        // The placement is dereferenced unchecked, so the id must be a configured one. The
        // callback adds to `results` when the view ends, which may be after this returns.
        ads.ShowRewardedVideo(*ads.GetPlacement(id), [this](AdResult result) { results.push_back(result); });
    }
    void Seconds(int n)
    {
        // Moves in steps of one second, each followed by a frame, instead of one jump. Work that
        // one second sets off can then run before the next one passes.
        for (int i = 0; i < n; ++i) {
            AnswersIn();
            run->loop.Advance(1000.0);
            run->loop.RunFrames(1);
        }
    }
    bool PressClose()
    {
        // False means there was no overlay or no button named Close, so callers assert on the
        // result to be sure that a click took place.
        Platform::Node* overlay = Sdk().Overlay();
        if (overlay == nullptr)
            return false;
        for (Platform::Button* button : overlay->GetComponentsInChildren<Platform::Button>())
            if (button->GetNode().Name() == "Close") {
                // Returns straight after the click, so the button list is not touched again once
                // the handlers have run.
                button->onClick.Invoke();
                return true;
            }
        return false;
    }
    std::size_t StatusRequests() { return backEnd.RequestsTo("GET", "/api/v2/applovin/status").size(); }

    // A second manager over the app's own services, watched from its creation.
    AdManager& Watched(Analytics::IAdProvider& provider, const ITimeManager* time = nullptr)
    {
        Platform::Container& c = *run->Managers();
        auto& auth = run->Auth();
        // The product loader and the auth object are captured by reference and asked when the
        // manager needs them, so the manager must not outlive them. A missing account id becomes
        // an empty string.
        watched = std::make_unique<AdManager>(AdManager::Dependencies{
            provider, c.Resolve<Analytics::IAnalyticsController>(),
            [&products = c.Resolve<Commerce::ProductLoader>()] { return products.LoadProductsAsync(); },
            c.Resolve<Config::GameBalanceController>(), time ? *time : c.Resolve<ITimeManager>(), Blocker(),
            Connection().OnInternetConnectionStatusChanged(), c.Resolve<Commerce::ICashierService>(),
            c.Resolve<StorageSystem::AccountSpecificStorage>(), c.Resolve<Login::ILoginController>(),
            [&auth] { return auth.Id().value_or(""); }});
        // Subscribed before `Initialize`, so that the first status changes are recorded too.
        statusWatch = watched->OnStatusChanged().Subscribe([this](Status status) { statuses.push_back(status); });
        watched->Initialize();
        return *watched;
    }

    // Each finished view adds one entry. Waiting for a non-empty list is meaningful only after it
    // has been cleared.
    std::vector<AdResult> results;
    std::vector<Status> statuses;
    std::unique_ptr<AdManager> watched;
    Platform::Subscription statusWatch;
};

// A provider whose every ad ends as the test says, with the ad SDK's wrapper for the rest.
class AnsweringProvider final : public Analytics::IAdProvider {
public:
    explicit AnsweringProvider(Analytics::IAdProvider& real) : _real(real) { }
    bool IsInitialized() const override { return true; }
    void Init(const std::string&, Config::GameBalanceController&, bool) override { }
    void ValidateIntegration() override { }
    bool IsRewardedVideoAvailable(std::string_view) const override { return true; }
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(std::string_view, std::function<void(Analytics::AdDisplayResult)> callback) override
    {
        // Answers before the call returns, with no ad, overlay or clock involved. `answer` is read
        // at each show, so a test may change it between views.
        callback(answer);
    }
    bool IsInterstitialAvailable() const override { return false; }
    // The callback is dropped, in line with `IsInterstitialAvailable` answering false.
    void ShowInterstitial(std::string_view, std::function<void(AdResult)>) override { }
    // These events belong to the wrapped provider, so an ad answered by this class raises none of
    // them.
    Platform::Event<>& OnAdStared() override { return _real.OnAdStared(); }
    Platform::Event<>& OnAdEnded() override { return _real.OnAdEnded(); }
    ImpressionEvent& OnImpressionDataReady() override { return _real.OnImpressionDataReady(); }
    void Subscribe() override { }
    void Unsubscribe() override { }

    Analytics::AdDisplayResult answer;

private:
    // Held by reference: the wrapped provider must outlive this object.
    Analytics::IAdProvider& _real;
};

TEST_F(AdsPlacementsTest, ARewardedAdPassViewIsCountedAndSavedBeforeTheCashierConfirmsItsGuid)
{
    StartSignedIn();
    WaitForLoadedAds();
    AdManager& ads = Ads();
    ASSERT_EQ(ads.Status(), Status::Ok);
    const Engagement::Placement* adPass = ads.GetPlacement("AdPass1");
    ASSERT_NE(adPass, nullptr);
    EXPECT_EQ(adPass->DailyViewLimit(), 5);
    EXPECT_EQ(adPass->Config().CooldownTimeSpan, TimeSpan::FromMinutes(5));
    EXPECT_EQ(ads.GetPlacementBySku("quillora.ads.free_coins"), ads.GetPlacement("FreeCoins1"));
    EXPECT_TRUE(adPass->IsReady());
    // Read before the view, because the check afterwards is for exactly one token more.
    const int tokensBefore = ServerAccount()["balances"]["ad_pass_tokens"];

    // What the storage file holds when the cashier asks the back end.
    std::optional<int> savedViews;
    auto& folders = run->Project().Resolve<Platform::DeviceFolders>();
    auto& accountStorage = run->Managers()->Resolve<StorageSystem::AccountSpecificStorage>();
    auto& storage = run->Get<StorageSystem::LocalStorage>();
    const Platform::Handler<Protocol::GetApplovinStatusRequest&> onStatusRequest(
        [&](Protocol::GetApplovinStatusRequest&) {
            // Keeps what the first request found; later status requests must not overwrite it.
            if (savedViews)
                return;
            // Pending writes are finished first. Then a second storage object over the same
            // folders reads the file itself, not the values the app holds in memory.
            EXPECT_TRUE(storage.WaitForSaves());
            StorageSystem::LocalStorage reread(folders);
            auto data = reread.GetOrNew<Engagement::PlacementsData>(accountStorage.BuildPostfix({}));
            // Here -1 means that no record was in the file, which differs from a saved count of 0
            // and from an unset value, where no request came at all.
            savedViews = data && data->placements ? data->GetOrNew("AdPass1").viewsCount : -1;
        });
    // Registered before the ad is shown, so that the first confirmation cannot pass unseen.
    run->Client().AddGlobalRequestListener<Protocol::GetApplovinStatusRequest>(onStatusRequest);

    Show(ads, "AdPass1");
    EXPECT_TRUE(Blocker().IsBlockedBy(&ads));
    // The ad comes once the blocker has faded in.
    ASSERT_TRUE(run->WaitUntil([&] { return !Sdk().LinesNamed("show_rewarded_ad").empty(); }));
    const std::vector<json> shows = Sdk().LinesNamed("show_rewarded_ad");
    ASSERT_EQ(shows.size(), 1u);
    // The id travels as JSON inside a string field, so it is parsed a second time. It is compared
    // with the confirmation's query below.
    const std::string guid = json::parse(shows[0]["custom_data"].get<std::string>())["guid"];
    Seconds(5);
    // The reward must have been reported before Close is pressed; closing earlier counts as a
    // cancel, as the second view shows.
    ASSERT_TRUE(run->WaitUntil([&] { return !Sdk().LinesNamed("reward_callback").empty(); }));
    ASSERT_TRUE(PressClose());
    ASSERT_TRUE(run->WaitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Success});
    EXPECT_EQ(adPass->ViewsCount(), 1);
    // One view of five is used, so it is the five-minute cooldown that holds the placement back,
    // not the daily limit.
    EXPECT_FALSE(adPass->IsReady());
    // The listener ran while the request was being sent, so a 1 here proves that the count was on
    // disk before the confirmation was asked for.
    EXPECT_EQ(savedViews, 1);
    const std::vector<json> confirmations = backEnd.RequestsTo("GET", "/api/v2/applovin/status");
    ASSERT_FALSE(confirmations.empty());
    EXPECT_NE(confirmations[0]["query"].dump().find(guid), std::string::npos);
    EXPECT_EQ(ServerAccount()["balances"]["ad_pass_tokens"], tokensBefore + 1);
    EXPECT_FALSE(Blocker().IsBlockedBy(&ads));
    const std::vector<json> events = EventLines(run->FlushedAnalyticsFile());
    const auto requested = std::find_if(events.begin(), events.end(), [](const json& event) {
        return event["name"] == "rewarded_video_show_requested";
    });
    ASSERT_NE(requested, events.end());
    EXPECT_EQ(requested->at("params").value("placement", ""), "AdPass1");

    // Closed early: no count, no confirmation.
    results.clear();
    const std::size_t asked = StatusRequests();
    // Covers both waits at once: the load time for the next ad and the cooldown of 5 * 60 * 1000 =
    // 300000 ms.
    run->loop.Advance(Platform::Sdk::LocalAdMediation::LoadMs + 5 * 60 * 1000.0);
    ASSERT_TRUE(run->WaitUntil([&] { return ads.IsRewardedVideoAvailable("AdPass1") && adPass->IsReady(); }));
    Show(ads, "AdPass1");
    ASSERT_TRUE(run->WaitUntil([&] { return Sdk().Overlay() != nullptr; }));
    // One second is too short to earn the reward, where the first view was given five.
    Seconds(1);
    ASSERT_TRUE(PressClose());
    ASSERT_TRUE(run->WaitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Canceled});
    EXPECT_EQ(adPass->ViewsCount(), 1);
    // The check is that nothing was sent, so work still under way is let through before the
    // requests are counted.
    Barrier();
    EXPECT_EQ(StatusRequests(), asked);
    EXPECT_FALSE(Blocker().IsBlockedBy(&ads));

    // A rewarded view without an auction id has nothing to confirm, and every outcome lets go of
    // the screen.
    AnsweringProvider answering(Provider());
    // This manager shares the app's blocker but blocks under its own address, so the checks below
    // ask about `other` and not `ads`.
    AdManager& other = Watched(answering);
    ASSERT_TRUE(run->WaitUntil([&] { return other.Status() == Status::Ok; }));
    const std::vector<Analytics::AdDisplayResult> answers = {{AdResult::Success, std::nullopt},
                                                             Analytics::AdDisplayResult::Failure(),
                                                             Analytics::AdDisplayResult::NotAvailable(),
                                                             Analytics::AdDisplayResult::AlreadyShowing()};
    for (const Analytics::AdDisplayResult& answer : answers) {
        results.clear();
        answering.answer = answer;
        Show(other, "FreeCoins1");
        ASSERT_TRUE(run->WaitUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<AdResult>{answer.Result});
        // Holds for the success as well: it came without an auction id, so it is not counted as a
        // view.
        EXPECT_EQ(other.GetPlacement("FreeCoins1")->ViewsCount(), 0);
        EXPECT_FALSE(Blocker().IsBlockedBy(&other));
    }
    Barrier();
    EXPECT_EQ(StatusRequests(), asked);
    // The handler captures local variables by reference, so it has to be detached before they go
    // out of scope.
    run->Client().RemoveGlobalRequestListener<Protocol::GetApplovinStatusRequest>(onStatusRequest);
}

TEST_F(AdsPlacementsTest, AnUnloadableCatalogueFailsAfterItsTriesAndARestoredConnectionTriesAgain)
{
    // AdPass1 is listed twice with different SKUs and limits, and FreeCoins1 has a limit of 0. The
    // first AdPass1 entry must win, and the zero limit must switch its placement off.
    SetPlacements(json::array(
        {{{"id", "AdPass1"}, {"sku", "quillora.ads.ad_pass"}, {"dailyViewLimit", 3}, {"cooldown", "00:30:00"}},
         {{"id", "AdPass1"}, {"sku", "quillora.ads.other"}, {"dailyViewLimit", 1}},
         {{"id", "FreeCoins1"}, {"sku", "quillora.ads.free_coins"}, {"dailyViewLimit", 0}}}));
    StartSignedIn();
    WaitForLoadedAds();
    const Engagement::Placement* adPass = Ads().GetPlacement("AdPass1");
    ASSERT_NE(adPass, nullptr);
    EXPECT_EQ(adPass->DailyViewLimit(), 3);
    EXPECT_EQ(adPass->Config().CooldownTimeSpan, TimeSpan::FromMinutes(30));
    // The later duplicate is dropped whole: its SKU finds no placement, and the limit above stayed
    // at 3 instead of becoming 1.
    EXPECT_EQ(Ads().GetPlacementBySku("quillora.ads.other"), nullptr);
    EXPECT_FALSE(Ads().GetPlacement("FreeCoins1")->IsEnabled());
    EXPECT_FALSE(Ads().GetPlacement("FreeCoins1")->IsReady());

    // Added once the app is up, so the app's own start is unaffected and just the new loader meets
    // the 503.
    backEnd.AddFault(json{{"path", "/api/v1/billing/skus"}, {"status", 503}});
    // The app's catalogue is loaded already: a fresh loader over the same client sees the fault.
    Commerce::ProductLoader loader(run->Managers()->Resolve<Config::GameBalanceController>(),
                                   run->Managers()->Resolve<Protocol::IGameClient>());
    // Starts capturing before the second manager exists, since its `Initialize` logs the duplicate
    // id.
    Orvane::Testing::ErrorLines errors;
    Platform::Container& c = *run->Managers();
    auto& auth = run->Auth();
    // Built by hand because `Watched` would use the app's loader, which already has its products.
    watched = std::make_unique<AdManager>(AdManager::Dependencies{
        Provider(), c.Resolve<Analytics::IAnalyticsController>(), [&loader] { return loader.LoadProductsAsync(); },
        c.Resolve<Config::GameBalanceController>(), c.Resolve<ITimeManager>(), Blocker(),
        Connection().OnInternetConnectionStatusChanged(), c.Resolve<Commerce::ICashierService>(),
        c.Resolve<StorageSystem::AccountSpecificStorage>(), c.Resolve<Login::ILoginController>(),
        [&auth] { return auth.Id().value_or(""); }});
    statusWatch = watched->OnStatusChanged().Subscribe([this](Status status) { statuses.push_back(status); });
    watched->Initialize();
    EXPECT_EQ(errors.On("AdManager"), std::vector<std::string>{"Duplicate placement id found, id = AdPass1"});
    // Before it is up nothing is shown and nothing is called back.
    Show(*watched, "AdPass1");
    // A manager that is not ready logs the refusal and leaves the callback uncalled, so callers
    // cannot count on a result in that state.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(errors.On("AdManager").back(), "Failed to show rewarded video, message = AdManager is not ready");
    EXPECT_FALSE(watched->IsRewardedVideoAvailable("AdPass1"));

    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each try adds two statuses, the start and the failure, so the size is 2, 4 and then 6
        // after the three tries.
        ASSERT_TRUE(run->WaitUntil([&] { return statuses.size() == 2u * static_cast<std::size_t>(attempt); }));
        EXPECT_EQ(statuses.back(), Status::Fail);
        // The next try waits its 3 s.
        AnswersIn();
        // 2900 ms is just short of the delay and must change nothing; the further 100 ms makes
        // 3000 and lets the next try begin.
        run->loop.Advance(2900);
        run->loop.RunFrames(2);
        EXPECT_EQ(statuses.size(), 2u * static_cast<std::size_t>(attempt));
        AnswersIn();
        run->loop.Advance(100);
        run->loop.RunFrames(2);
    }
    // Longer than the retry delay, so a fourth try would have added to `statuses` by now. Three
    // failures are final until something else starts a new attempt.
    Seconds(4);
    EXPECT_EQ(statuses.size(), 6u);
    EXPECT_EQ(watched->Status(), Status::Fail);

    backEnd.ClearFaults();
    // The connection has to be seen as lost first, because it is the change back to connected that
    // makes the manager try again. The catalogue fault is already cleared, so that try can
    // succeed.
    backEnd.AddFault(json{{"path", "/api/v1/system/ping"}, {"drop", true}});
    Platform::Task<> lost = Connection().CheckInternetConnection(false);
    ASSERT_TRUE(run->loop.RunUntilClockHeld([&] { return lost.IsCompleted(); }, 30000));
    backEnd.ClearFaults();
    // Timed on the held clock, the ping reads as a fast line however loaded the machine is.
    Platform::Task<> regained = Connection().CheckInternetConnection(false);
    ASSERT_TRUE(run->loop.RunUntilClockHeld([&] { return regained.IsCompleted(); }, 30000));
    ASSERT_TRUE(run->WaitUntil([&] { return watched->Status() == Status::Ok; }));
    // Skips the six statuses of the three failed tries; the restored connection adds one start and
    // one success.
    EXPECT_EQ(std::vector<Status>(statuses.begin() + 6, statuses.end()),
              (std::vector<Status>{Status::InProgress, Status::Ok}));
}

TEST_F(AdsPlacementsTest, ALoginChangeSwitchesCountsAtOnceAndTheLimitReachedAt2350EndsAtMidnight)
{
    StartSignedIn();
    WaitForLoadedAds();
    // Decides whose records the storage opens. Changing `id` alone tells nobody; the login event
    // further down does that.
    struct Account final : StorageSystem::ICurrentUserIdProvider {
        int GetCurrentUserId() const override { return id; }
        int id = 7001;
    } account;
    struct Cashier final : Commerce::ICashierService {
        void ProcessBankTransaction(Commerce::TransactionData) override { }
        Platform::Task<> ProcessAdRewards(std::string, std::string auctionId) override
        {
            // Keeps the auction id and completes at once, so views finish without asking the back
            // end.
            credited.push_back(std::move(auctionId));
            return Platform::Task<>::CompletedTask();
        }
        std::vector<std::string> credited;
    } cashier;
    struct Clock final : ITimeManager {
        DateTime UtcNow() const override { return now; }
        DateTime Now() const override { return now; }
        // Starts at 23:30, which leaves room for three views ten minutes apart before the day
        // ends.
        DateTime now{2026, 3, 5, 23, 30, 0, 0, DateTimeKind::Utc};
    } clock;
    StorageSystem::AccountSpecificStorage perAccount(account, run->Get<StorageSystem::IStorage>());
    Login::Testing::LoginControllerDouble login;
    AnsweringProvider answering(Provider());
    // An auction id is supplied, so these successes are counted, unlike the ones without an id in
    // the first test.
    answering.answer = Analytics::AdDisplayResult::Success("guid-7001");
    Platform::Container& c = *run->Managers();
    // Declared after the clock, cashier, storage and login it refers to, so it is destroyed before
    // them.
    AdManager ads(AdManager::Dependencies{
        answering, c.Resolve<Analytics::IAnalyticsController>(),
        [&products = c.Resolve<Commerce::ProductLoader>()] { return products.LoadProductsAsync(); },
        c.Resolve<Config::GameBalanceController>(), clock, Blocker(), Connection().OnInternetConnectionStatusChanged(),
        cashier, perAccount, login, [] { return std::string("7001"); }});
    ads.Initialize();
    ASSERT_TRUE(run->WaitUntil([&] { return ads.Status() == Status::Ok; }));
    // The shipped free-coins placement: 3 a day, 10 minutes apart.
    const Engagement::Placement& freeCoins = *ads.GetPlacement("FreeCoins1");
    const auto view = [&] {
        // Cleared first so that the wait ends on this view's result and not on an earlier one.
        results.clear();
        Show(ads, "FreeCoins1");
        return run->WaitUntil([&] { return !results.empty(); });
    };
    ASSERT_TRUE(view());
    EXPECT_EQ(cashier.credited, std::vector<std::string>{"guid-7001"});
    EXPECT_EQ(freeCoins.ViewsCount(), 1);
    EXPECT_FALSE(freeCoins.IsReady());

    struct Step {
        int account;
        int views;
        bool ready;
    };
    // 7002 has no views yet and is ready. Going back to 7001 brings back its one view and the
    // cooldown that is still running, since the clock has not moved from 23:30.
    for (const Step step : {Step{7002, 0, true}, Step{7001, 1, false}}) {
        SCOPED_TRACE(step.account);
        // The id changes before the event is raised, so that the manager reads the new account's
        // records. No frame runs before the checks, so the switch has to happen inside the event.
        account.id = step.account;
        login.AcceptLogIn();
        EXPECT_EQ(freeCoins.ViewsCount(), step.views);
        EXPECT_EQ(freeCoins.IsReady(), step.ready);
    }

    // 23:40 is exactly ten minutes after the first view and 23:50 ten after the second, so
    // readiness is checked at the very end of each cooldown.
    for (const int minute : {40, 50}) {
        clock.now = DateTime(2026, 3, 5, 23, minute, 0, 0, DateTimeKind::Utc);
        ASSERT_TRUE(freeCoins.IsReady()) << minute;
        ASSERT_TRUE(view());
    }
    EXPECT_EQ(freeCoins.ViewsCount(), 3);
    // The third view at 23:50 uses up the limit. Both the cooldown and the day end at 00:00, so
    // the remaining time is ten minutes by either rule.
    EXPECT_EQ(freeCoins.GetCooldownRemainingTime(), TimeSpan::FromMinutes(10));
    clock.now = DateTime(2026, 3, 5, 23, 59, 59, 0, DateTimeKind::Utc);
    // One second before midnight, an update must neither reset the count nor make the placement
    // ready.
    ads.SlowUpdate();
    EXPECT_FALSE(freeCoins.IsReady());
    EXPECT_EQ(freeCoins.ViewsCount(), 3);
    clock.now = DateTime(2026, 3, 6, 0, 0, 0, 0, DateTimeKind::Utc);
    // Checked before the update: readiness follows the clock at once, while the stored count is
    // checked for zero only after `SlowUpdate`.
    EXPECT_TRUE(freeCoins.IsReady());
    ads.SlowUpdate();
    EXPECT_EQ(freeCoins.ViewsCount(), 0);

    // The account's records go with a deletion; the placements then count into fresh ones.
    ASSERT_TRUE(view());
    perAccount.DeleteUserData();
    // Read with no update or login event in between, so the placement must not go on using the
    // deleted record.
    EXPECT_EQ(freeCoins.ViewsCount(), 0);
    EXPECT_TRUE(freeCoins.IsReady());
    // Shut down while the local clock, storage and login double it depends on are still alive.
    ads.Dispose();
}

} // namespace
} // namespace Orvane::E2e
