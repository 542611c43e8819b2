/*
 * Runs the whole app against the development back end and checks how its bank loads products,
 * sells them, recovers interrupted purchases and copes with a missing store or connection. A test
 * prepares faults or remote configuration first, then starts the app, and drives it through the
 * bank, the store's dialog, focus changes and a clock it advances by hand. Results are read from
 * three sides: the bank's status and blocker, the requests the back end logged, and the
 * transactions handed to the validation double. That double decides when a purchase counts as
 * stored, which is what lets the bank finish an order.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "platform/sdk/LocalStoreBilling.h"
#include "src/commerce/IShopScreen.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/bank/BankUtils.h"
#include "src/commerce/bank/ProductAvailabilityChecker.h"
#include "src/commerce/bank/ProductLoader.h"
#include "src/community/ILoginController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/LoadableImage.h"
#include "tests/doubles/BankDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

// A shop screen as the store's step will bring it.
class ShopScreenDouble final : public BaseScreen, public Commerce::IShopScreen { };

using Commerce::BankController;
using nlohmann::json;
using Platform::Sdk::BillingTransactionState;
using Platform::Sdk::LocalStoreBilling;
using Status = BankController::StatusType;

// The order is part of the test: the product request is compared with this list joined by commas.
// The first seven entries are the ones the store itself sells, and the last three are expected not
// to be registered with it.
const std::vector<std::string> ShippedSkus = {
    "quillora.coins.100",      "quillora.coins.300",        "quillora.coins.550",      "quillora.coins.1200",
    "quillora.coins.2600",     "quillora.premium.weekly",   "quillora.premium.yearly", "quillora.ads.ad_pass",
    "quillora.ads.free_coins", "quillora.newsletter.reward"};

// The app against the development back end, its payment validation a recording double.
class BankTest : public E2eTest {
protected:
    // The environment holds a plain pointer to the fixture's validation double, so the double has
    // to outlive the running app. Tests change the returned copy before passing it to StartBank.
    Startup::AppEnvironment Environment()
    {
        Startup::AppEnvironment environment =
            AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
        environment.standIns.paymentValidation = &validation;
        environment.storeBilling.userId = "store-tester";
        return environment;
    }
    // May be called again within a test to restart the app against the same back end, which keeps
    // its orders. A failed ASSERT here returns from this helper, not from the calling test.
    void StartBank(Startup::AppEnvironment environment)
    {
        Start(std::move(environment));
        ASSERT_TRUE(run->FinishStart());
        ASSERT_NE(run->Managers(), nullptr);
    }
    // Ready with no recovery running.
    bool WaitReady()
    {
        // True needs both: the wait ended in time, and it ended with the bank ready.
        Platform::Task<bool> ready = Bank().WaitForStatusReady({});
        return run->WaitFor(ready) && ready.GetResult();
    }

    BankController& Bank() { return run->Managers()->Resolve<BankController>(); }
    LocalStoreBilling& Billing() { return run->Project().Resolve<LocalStoreBilling>(); }
    Platform::LocalNativeAlerts& Alerts() { return run->Project().Resolve<Platform::LocalNativeAlerts>(); }
    UiBlocker& Blocker() { return run->Managers()->Resolve<UiBlocker>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // Asks about this bank as the holder, so a block held by some other part of the app does not
    // count.
    bool HeldByBank() { return Blocker().IsBlockedBy(&Bank()); }
    void Focus(bool focused) { run->Get<ApplicationFocusDispatcher>().OnApplicationFocus(focused); }
    // A focus gain and its recovery to the end.
    void RegainFocus()
    {
        // Focus is taken away first so that the second call is a real gain. Busy is checked
        // without running the loop in between, which requires the recovery to begin inside the
        // focus call itself.
        Focus(false);
        Focus(true);
        ASSERT_EQ(Bank().Status(), Status::Busy);
        ASSERT_TRUE(WaitReady());
    }

    InternetConnectionCheckManager& Connection() { return run->Managers()->Resolve<InternetConnectionCheckManager>(); }
    // One ping of the app's own, to its end.
    void Ping()
    {
        Platform::Task<> ping = Connection().CheckInternetConnection(false);
        // Timed on the held clock, the ping reads as a fast line however loaded the machine is.
        ASSERT_TRUE(run->loop.RunUntilClockHeld([&] { return ping.IsCompleted(); }, 30000));
    }
    // The fault stays in place after this returns, so later pings fail too until ClearFaults is
    // called.
    void LoseConnection()
    {
        backEnd.AddFault(json{{"path", "/api/v1/system/ping"}, {"drop", true}});
        Ping();
        ASSERT_FALSE(Connection().HasAnyConnection());
    }
    // ClearFaults removes the test's other faults as well. The second ping is what lets the app
    // notice that the line is back.
    void LoseAndRegainConnection()
    {
        LoseConnection();
        backEnd.ClearFaults();
        Ping();
        ASSERT_EQ(Connection().ConnectionState(), InternetConnectionState::Active);
    }

    // Every status the bank raises from now on.
    void WatchStatus(BankController& bank)
    {
        statuses.clear();
        statusWatch = bank.OnStatusChanged().Subscribe([this](Status status) { statuses.push_back(status); });
    }
    // A second bank over the app's own services, watched from its creation.
    std::unique_ptr<BankController> WatchedBank()
    {
        Platform::Container& c = *run->Managers();
        auto bank = std::make_unique<BankController>(BankController::Dependencies{
            c.Resolve<Config::GameBalanceController>(), c.Resolve<InternetConnectionCheckManager>(),
            c.Resolve<Commerce::ProductLoader>(), c.Resolve<Analytics::IAnalyticsController>(), c.Resolve<UiBlocker>(),
            c.Resolve<UniversalPopupHelper>(), c.Resolve<Commerce::IPaymentValidationService>(),
            c.Resolve<ApplicationFocusDispatcher>(), c.Resolve<Login::ILoginController>(),
            [] { return std::make_unique<Commerce::Testing::AccountRestoreDouble>(); },
            c.Resolve<Onboarding::IOnboardingManager>(), c.Resolve<ScreenManager>(), c.Resolve<Login::UserProfile>(),
            c.Resolve<Platform::Sdk::IStoreBilling>()});
        // Must come before Initialize, or the first change to Busy would be missed. The caller
        // disposes of the bank when done with it.
        WatchStatus(*bank);
        bank->Initialize();
        return bank;
    }
    // Opens the store's dialog for the SKU and presses the button.
    void Buy(const std::string& sku, const std::string& button)
    {
        Bank().PurchaseProduct(sku, "");
        ASSERT_TRUE(run->WaitUntil([&] { return Alerts().OpenDialog() != nullptr; }));
        EXPECT_TRUE(HeldByBank());
        ASSERT_TRUE(Alerts().Press(button));
    }
    json Orders() const { return backEnd.RequestsTo("POST", "/store/orders"); }
    std::size_t Finishes(const std::string& orderId) const
    {
        return backEnd.RequestsTo("POST", "/store/orders/" + orderId + "/finish").size();
    }
    // The events named so, with their parameters, as the app's analytics delivered them.
    std::vector<json> Events(const std::string& name)
    {
        // The analytics are flushed on each call, so events raised just before are included.
        std::vector<json> named;
        for (json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == name)
                named.push_back(std::move(event));
        return named;
    }
    UniversalPopup* FailedPurchasePopup()
    {
        // Null both when no popup is open and when the open one has a different body, so another
        // popup is not mistaken for a failed purchase.
        UniversalPopup* popup = Screens().FindScreen<UniversalPopup>();
        return popup != nullptr && popup->BodyKey() == "purchase_error_body" ? popup : nullptr;
    }

    // Records the batches the bank hands over. A test puts a transaction's id into its stored set
    // to say that validation has kept the purchase.
    Commerce::Testing::PaymentValidationDouble validation;
    std::vector<Status> statuses;
    Platform::Subscription statusWatch;
};

// Follows one account through the four answers the store's dialog can be given here, and then
// through a restart. The steps build on each other: order counts and batch counts carry over from
// one to the next.
TEST_F(BankTest, StartsThroughTheTablesAndBuysPaysLaterCancelsAndDeclinesAtTheStore)
{
    StartBank(Environment());
    ASSERT_TRUE(WaitReady());
    {
        // The second bank shows the status changes of a start, which are over in the app's own
        // bank by now. It is disposed of inside this block, before the app's bank is watched with
        // the same list.
        std::unique_ptr<BankController> watched = WatchedBank();
        Platform::Task<bool> ready = watched->WaitForStatusReady({});
        ASSERT_TRUE(run->WaitFor(ready));
        EXPECT_EQ(statuses, (std::vector<Status>{Status::Busy, Status::Ready, Status::Busy, Status::Ready}))
            << "the start, then the recovery at its end";
        watched->Dispose();
    }
    WatchStatus(Bank());
    RegainFocus();
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Busy, Status::Ready})) << "around the recovery";

    // The newsletter asks for its one reward product on its own.
    json skuRequests = json::array();
    // Leaves out the newsletter's separate request, so the one that remains must be the bank's
    // single request for the full list.
    for (const json& request : backEnd.RequestsTo("GET", "/api/v1/billing/skus"))
        if (request["query"].get<std::string>() != "product_id=quillora.newsletter.reward")
            skuRequests.push_back(request);
    ASSERT_EQ(skuRequests.size(), 1u) << backEnd.RequestsTo("GET", "/api/v1/billing/skus").dump();
    std::string query = skuRequests[0]["query"].get<std::string>();
    // Commas may arrive percent-encoded, so "a%2Cb" is turned into "a,b" before the comparison;
    // the 3 is the length of "%2C".
    for (std::size_t comma; (comma = query.find("%2C")) != std::string::npos;)
        query.replace(comma, 3, ",");
    std::string joined;
    for (const std::string& sku : ShippedSkus)
        joined += (joined.empty() ? "" : ",") + sku;
    EXPECT_EQ(query, "product_id=" + joined);
    for (std::size_t i = 0; i < ShippedSkus.size(); ++i) {
        SCOPED_TRACE(ShippedSkus[i]);
        const Platform::Sdk::BillingProduct* product = Billing().GetProduct(ShippedSkus[i]);
        // Indexes 0 to 6 are the coin packs and the premium plans. The two ads entries and the
        // newsletter reward come after them and must give null.
        EXPECT_EQ(product != nullptr, i < 7) << "only the store's products are registered";
        if (product != nullptr) {
            EXPECT_FALSE(product->isInactive);
        }
    }
    std::pair<const Platform::Sdk::BillingProduct*, Commerce::Reward> data;
    ASSERT_TRUE(Bank().TryGetProductDataForStore("quillora.coins.550", data));
    EXPECT_EQ(data.first->localizedPrice, "$4.99");
    EXPECT_EQ(data.second, (Commerce::Reward{Commerce::CurrencyType::Coins, 550, Commerce::Reward::Period::Once}));

    // Buy: one order tagged with the account, handed to validation, finished once stored.
    int released = 0;
    // Counts how often the blocker goes away. The count is checked again after three more frames,
    // so a second release for the same purchase would show up as 2.
    Platform::Subscription blockerWatch = Blocker().OnBlockChanged().Subscribe([&](bool shown) {
        if (!shown)
            ++released;
    });
    Buy("quillora.coins.100", "Buy");
    // Waits for both the hand-over to validation and the release, without relying on which comes
    // first.
    ASSERT_TRUE(run->WaitUntil([&] { return !validation.batches.empty() && released > 0; }));
    EXPECT_FALSE(HeldByBank());
    run->loop.RunFrames(3);
    EXPECT_EQ(released, 1);
    ASSERT_EQ(Orders().size(), 1u);
    const json order = json::parse(Orders()[0]["body"].get<std::string>());
    EXPECT_EQ(order["tag"], Commerce::BankUtils::GeneratePseudoGuidV4(run->Profile().Id()));
    char idHex[9];
    // Eight hex digits and the terminator fill the nine characters. A profile id of 42 would give
    // "0000002a" and so the tag "0000002a-0000-0040-8000-000000000000".
    std::snprintf(idHex, sizeof idHex, "%08x", static_cast<unsigned>(run->Profile().Id()));
    EXPECT_EQ(order["tag"], std::string(idHex) + "-0000-0040-8000-000000000000");
    ASSERT_EQ(validation.All().size(), 1u);
    const Commerce::TransactionData bought = validation.All()[0];
    EXPECT_EQ(bought.productId, "quillora.coins.100");
    // The receipt must carry the transaction's own id and the tag of the order, which ties the
    // payment to the account that made it.
    const json receipt = json::parse(bought.paymentData);
    EXPECT_EQ(receipt["id"], bought.id);
    EXPECT_EQ(receipt["tag"], order["tag"]);
    EXPECT_FALSE(receipt["purchase_token"].get<std::string>().empty());

    // A recovery while the id is not yet in the stored set must leave the order unfinished.
    // Finishing it now would make the store forget a purchase that nobody has kept.
    RegainFocus();
    Barrier();
    EXPECT_EQ(Finishes(bought.id), 0u) << "not finished before validation has stored it";
    validation.stored.insert(bought.id);
    RegainFocus();
    ASSERT_TRUE(run->WaitUntil([&] { return Finishes(bought.id) == 1u; }));
    // One more recovery after the finish: the count staying at 1 shows that the order is not
    // finished twice.
    RegainFocus();
    Barrier();
    EXPECT_EQ(Finishes(bought.id), 1u) << "the store forgot it";

    // Cancel: reported, nothing shown.
    Buy("quillora.coins.300", "Cancel");
    ASSERT_TRUE(run->WaitUntil([&] { return !HeldByBank(); }));
    // The extra frames give a popup time to appear, so that finding none means something.
    run->loop.RunFrames(3);
    EXPECT_EQ(FailedPurchasePopup(), nullptr);
    ASSERT_EQ(Events("purchase_cancel").size(), 1u);
    EXPECT_NE(Events("purchase_cancel")[0].dump().find("quillora.coins.300"), std::string::npos);

    // Decline: reported and shown with the store's code and domain.
    Buy("quillora.coins.300", "Decline");
    ASSERT_TRUE(run->WaitUntil([&] { return FailedPurchasePopup() != nullptr; }));
    EXPECT_FALSE(HeldByBank());
    EXPECT_EQ(Events("purchase_failed").size(), 1u);
    run->loop.RunFrames(2);
    // The text must hold the error code, the domain and, on the next line, the user's id, so that
    // a player's report can be matched to the account.
    const std::string body = FailedPurchasePopup()->BodyText()->TextComponent()->GetText();
    EXPECT_NE(body.find("2 LocalStore\nuid:" + std::to_string(run->Profile().Id())), std::string::npos) << body;
    Screens().CloseScreensExceptMain();
    EXPECT_EQ(Orders().size(), 1u) << "neither a cancel nor a decline makes an order";

    // Pay later: only the blocker goes, until the store settles the payment.
    const std::size_t batches = validation.batches.size();
    Buy("quillora.coins.550", "Pay later");
    ASSERT_TRUE(run->WaitUntil([&] { return !HeldByBank(); }));
    ASSERT_EQ(Orders().size(), 2u);
    Barrier();
    std::string pendingId;
    // The pending order is found by its Deferred state; the order of the first purchase has
    // already been finished.
    for (const auto& transaction : Billing().CurrentTransactions())
        if (transaction.state == BillingTransactionState::Deferred)
            pendingId = transaction.id;
    ASSERT_FALSE(pendingId.empty());
    EXPECT_EQ(validation.batches.size(), batches);
    // Marking the id as stored in advance removes the other reason for not finishing, so the
    // pending state alone has to hold the finish back.
    validation.stored.insert(pendingId);
    RegainFocus();
    Barrier();
    EXPECT_EQ(Finishes(pendingId), 0u) << "a pending payment is never finished";
    // The payment is settled on the server, and the app's billing is then told to look for it. The
    // new batch must carry the same id the pending order had.
    backEnd.SettleStoreOrder(pendingId, "purchased");
    Billing().CheckPendingOrders();
    ASSERT_TRUE(run->WaitUntil([&] { return validation.batches.size() == batches + 1; }));
    EXPECT_EQ(validation.batches.back()[0].id, pendingId);
    EXPECT_EQ(validation.batches.back()[0].productId, "quillora.coins.550");

    // A restart finds the purchase the app never finished.
    validation.stored.clear();
    StartBank(Environment());
    ASSERT_TRUE(WaitReady());
    std::vector<std::string> unfinished;
    for (const auto& transaction : Billing().CurrentTransactions())
        unfinished.push_back(transaction.id);
    // The whole list is compared, so the finished first purchase must not come back after the
    // restart either.
    EXPECT_EQ(unfinished, std::vector<std::string>{pendingId});
}

// Serves product and placement tables of its own, then checks availability product by product and
// tries to buy a disabled one.
TEST_F(BankTest, DisabledProductsAreInactiveAndAnAdsSkuFollowsItsPlacement)
{
    json products = json::array();
    for (const std::string& sku : ShippedSkus) {
        // The newsletter reward is put with the ads although its SKU has no ".ads." part. A SKU
        // such as "quillora.premium.weekly" falls through to category Bank and type Subscription.
        const bool ads = sku.find(".ads.") != std::string::npos || sku.find("newsletter") != std::string::npos;
        products.push_back({{"sku", sku},
                            {"isEnabled", sku != "quillora.coins.300"},
                            {"category", ads ? "Ads" : "Bank"},
                            {"type", ads                                        ? "None"
                                     : sku.find("premium") != std::string::npos ? "Subscription"
                                                                                : "Consumable"},
                            {"price", 0.99}});
    }
    const json version{{"major", 99}, {"minor", 0}, {"patch", 0}};
    backEnd.SetRemoteConfig(
        json{{"products_config", json{{"version", version}, {"products", products}}.dump()},
             {"placements_config",
              json{{"version", version},
                   {"placements",
                    json::array({{{"id", "AdPass1"}, {"sku", "quillora.ads.ad_pass"}, {"dailyViewLimit", 0}},
                                 {{"id", "FreeCoins1"}, {"sku", "quillora.ads.free_coins"}, {"dailyViewLimit", 3}}})}}
                  .dump()}});
    StartBank(Environment());
    ASSERT_TRUE(WaitReady());

    EXPECT_TRUE(Billing().GetProduct("quillora.coins.300")->isInactive);
    EXPECT_FALSE(Billing().GetProduct("quillora.coins.100")->isInactive);
    auto& checker = run->Managers()->Resolve<Commerce::ProductAvailabilityChecker>();
    // The expected values follow from the tables above: the 300 coins are disabled, the ad pass
    // has a daily limit of 0 and the free coins one of 3. The newsletter reward is an ads product
    // that no placement here names.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"quillora.coins.100", true},      {"quillora.coins.300", false},         {"quillora.ads.ad_pass", false},
        {"quillora.ads.free_coins", true}, {"quillora.newsletter.reward", false}, {"unknown.sku", false}};
    for (const auto& [sku, available] : cases)
        EXPECT_EQ(checker.IsAvailable(sku), available) << sku;

    // An inactive product cannot be bought.
    Bank().PurchaseProduct("quillora.coins.300", "");
    ASSERT_TRUE(run->WaitUntil([&] { return FailedPurchasePopup() != nullptr; }));
    EXPECT_EQ(Alerts().OpenDialog(), nullptr);
    EXPECT_FALSE(HeldByBank());
    EXPECT_TRUE(Orders().empty());
}

// One unknown product is enough to fail the whole try, even though the other one is known to the
// store. The log must name the unknown product and not the known one.
TEST_F(BankTest, AProductTheStoreDoesNotKnowFailsTheTry)
{
    json products = json::array({{{"sku", "quillora.coins.100"}, {"category", "Bank"}, {"type", "Consumable"}},
                                 {{"sku", "quillora.coins.999"}, {"category", "Bank"}, {"type", "Consumable"}}});
    backEnd.SetRemoteConfig(
        json{{"products_config",
              json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}}, {"products", products}}.dump()}});
    StartBank(Environment());
    // The request is logged before the app has dealt with its answer, so the status is waited for
    // as well.
    ASSERT_TRUE(run->WaitUntil([&] {
        return backEnd.RequestsTo("GET", "/store/products").size() == 1u && Bank().Status() == Status::Failed;
    }));
    EXPECT_EQ(log.EntriesWith("Invalid product identifier: quillora.coins.999").size(), 1u);
    EXPECT_TRUE(log.EntriesWith("Invalid product identifier: quillora.coins.100").empty());
}

// The clock is advanced by hand to measure the pauses between tries. The number of product
// requests the back end saw is the number of tries made.
TEST_F(BankTest, AStoreOfflineIsTriedThreeTimesAndNeverAFourth)
{
    backEnd.AddFault(json{{"path", "/store/*"}, {"drop", true}});
    StartBank(Environment());
    for (std::size_t tries = 1; tries <= 3; ++tries) {
        SCOPED_TRACE(tries);
        ASSERT_TRUE(run->WaitUntil([&] {
            return backEnd.RequestsTo("GET", "/store/products").size() == tries && Bank().Status() == Status::Failed;
        }));
        std::pair<const Platform::Sdk::BillingProduct*, Commerce::Reward> data;
        EXPECT_FALSE(Bank().TryGetProductDataForStore("quillora.coins.100", data));
        // 2900 ms is still inside the 3 s pause, and 200 ms more makes 3100, which is past it. The
        // third round skips this, so the pause after the last try is still running when the loop
        // ends.
        if (tries < 3) {
            AnswersIn();
            run->loop.Advance(2900);
            run->loop.RunFrames(1);
            EXPECT_EQ(Bank().Status(), Status::Failed) << "3 s between tries";
            run->loop.Advance(200);
            EXPECT_EQ(Bank().Status(), Status::Busy);
            EXPECT_FALSE(Bank().TryGetProductDataForStore("quillora.coins.100", data)) << "while trying";
        }
    }
    EXPECT_EQ(Bank().Status(), Status::Failed);
    // Initialization is given up when the last pause is over, not when the last try fails.
    // Advancing 3100 ms ends that pause, and the wait then gives false.
    Platform::Task<bool> wait = Bank().WaitForInitializationAsync();
    EXPECT_FALSE(wait.IsCompleted()) << "the pause after the last try comes first";
    run->loop.Advance(3100);
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(wait.GetResult());

    // The connection goes and comes back: a recovery, no fourth try.
    backEnd.ClearFaults();
    WatchStatus(Bank());
    LoseAndRegainConnection();
    // The recovery ends in Failed, not in Ready, because the products were never loaded.
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Busy, Status::Failed})) << "the recovery, at once";
    // Ten seconds is more than three of the pauses, enough for a further try to have started if
    // one were planned.
    run->loop.Advance(10000);
    Barrier();
    EXPECT_EQ(backEnd.RequestsTo("GET", "/store/products").size(), 3u) << "no fourth try";
}

// With billing unavailable there are no tries to wait for, so the wait is complete as soon as it
// is asked for, unlike with a store that is offline. Neither focus nor a returning connection may
// change that.
TEST_F(BankTest, WithoutTheStoresBillingNothingStartsAndTheStatusStaysFailed)
{
    Startup::AppEnvironment environment = Environment();
    environment.storeBilling.available = false;
    StartBank(std::move(environment));
    Platform::Task<bool> wait = Bank().WaitForInitializationAsync();
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(wait.GetResult());
    // Watched after the start, so the list stays empty unless one of the events below sets the
    // bank going.
    WatchStatus(Bank());
    Focus(false);
    Focus(true);
    EXPECT_EQ(Bank().Status(), Status::Failed);
    Barrier();
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/store/products").empty());
    LoseAndRegainConnection();
    run->loop.Advance(10000);
    Barrier();
    EXPECT_EQ(Bank().Status(), Status::Failed);
    EXPECT_TRUE(statuses.empty()) << "neither the focus gain nor the reconnection started anything";
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/store/products").empty());
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/store/orders").empty());
}

TEST_F(BankTest, WithoutTheStoresBillingAnOpenedShopClosesWithTheStorePopup)
{
    Startup::AppEnvironment environment = Environment();
    environment.storeBilling.available = false;
    StartBank(std::move(environment));
    constexpr std::string_view Path = "Screens/ShopScreen";
    // CreateScreen builds the shop from a registered template, and this one holds nothing but the
    // double. The registry is shared, so the entry is taken out again once the screen has been
    // dealt with.
    Platform::TemplateRegistry::Shared().Register(std::string(Path),
                                                  [](Platform::Node& root) { root.AddComponent<ShopScreenDouble>(); });
    ASSERT_NE(Screens().CreateScreen("ShopScreen"), nullptr);
    run->Settle();
    Platform::TemplateRegistry::Shared().Unregister(Path);
    EXPECT_EQ(Screens().FindScreen<Commerce::IShopScreen>(), nullptr);
    UniversalPopup* popup = Screens().FindScreen<UniversalPopup>();
    ASSERT_NE(popup, nullptr);
    // The body key tells the reasons apart: with a working connection the popup has to speak of
    // the store, not of the network.
    EXPECT_EQ(popup->BodyKey(), "authorization_required_google_play") << "the connection is there";
}

// The dialog is never answered, so the bank itself has to let go of the blocker. The hold is timed
// in focused seconds, which is why focus is taken away and given back.
TEST_F(BankTest, AnUnansweredDialogOfflineIsReleasedAfterThirtyFocusedSeconds)
{
    StartBank(Environment());
    ASSERT_TRUE(WaitReady());
    Bank().PurchaseProduct("quillora.coins.100", "");
    ASSERT_TRUE(run->WaitUntil([&] { return Alerts().OpenDialog() != nullptr; }));
    // The connection is lost after the dialog has opened, because the purchase has to reach the
    // store first.
    LoseConnection();
    Focus(false);
    // Twice the limit passes without focus; if this time counted, the blocker would be gone
    // already.
    run->loop.Advance(60000);
    EXPECT_TRUE(HeldByBank()) << "time out of focus does not count";
    // The start of the hold counted a few seconds already; the rest of the thirty is counted now.
    Focus(true);
    ASSERT_TRUE(WaitReady());
    bool releasedWithPopup = false;
    // Steps one second at a time and stops at the first one that finds the blocker released. The
    // 31 steps cover the full thirty seconds with one to spare.
    for (int second = 0; second < 31 && !releasedWithPopup; ++second) {
        run->loop.Advance(1000);
        releasedWithPopup = !HeldByBank();
    }
    EXPECT_TRUE(releasedWithPopup);
    EXPECT_NE(Screens().FindScreen<PopupScreen>(), nullptr) << "the no-connection popup";
}

TEST_F(BankTest, ThePurchaseDialogShowsOverTheApp)
{
    // The size is set before the app starts, so the screens are laid out for the same dimensions
    // the renderer gets. It is shared state and is reset at the end of the test.
    Platform::Screen::SetSize(360, 640);
    StartBank(Environment());
    ASSERT_TRUE(WaitReady());
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    // The home feed behind the dialog has built and shows its covers.
    ASSERT_TRUE(WaitForHomeFeed());
    Bank().PurchaseProduct("quillora.premium.yearly", "");
    // The blocker fades in before the store is asked.
    run->Settle();
    ASSERT_NE(Alerts().OpenDialog(), nullptr);
    run->Settle();
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // Four bytes a pixel: a frame of 360 by 640 takes 921600 bytes.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/PurchaseDialogPicture_reference.png",
        "PurchaseDialogPicture");
    ASSERT_TRUE(Alerts().Press("Cancel"));
    run.reset();
    Platform::Screen::Reset();
}

// The second recovery is requested while the first is still running. Both tasks must complete, yet
// together they may ask the store for its orders just once.
TEST_F(BankTest, ARecoveryDuringARecoveryRestoresOnce)
{
    StartBank(Environment());
    ASSERT_TRUE(WaitReady());
    Barrier();
    // The start has already asked for the orders, so the test counts from here instead of from
    // zero.
    const std::size_t before = backEnd.RequestsTo("GET", "/store/orders").size();
    Platform::Task<> first = Bank().RecoverInterruptedPurchases(false);
    Platform::Task<> second = Bank().RecoverInterruptedPurchases(false);
    ASSERT_TRUE(run->WaitFor(first));
    ASSERT_TRUE(run->WaitFor(second));
    Barrier();
    EXPECT_EQ(backEnd.RequestsTo("GET", "/store/orders").size(), before + 1);
}

} // namespace
} // namespace Orvane::E2e
