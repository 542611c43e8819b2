/*
 * Takes purchases from the store's dialog through receipt validation and the cashier's delayed
 * status check to the popup, the coin counter and the server's balance, and sends ad rewards
 * through the same kind of cashier. A test makes the back end hold, script or log its answers,
 * then advances a manual clock by hand, since the delayed checks fall due only as that clock
 * moves. The usual order is to buy, wait for the validation request, advance past three seconds
 * and wait for the popup. Purchase results are stated relative to a balance read once the bank is
 * ready. The last test builds its own cashier on doubles to see each call to the counters.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/ui/RandomSource.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/CoinsTrail.h"
#include "src/commerce/CountersManager.h"
#include "src/commerce/IntegerCurrencyCounterManager.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/cashier/CashierService.h"
#include "src/commerce/validation/PaymentValidationService.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/commerce/notifier/IBankNotifier.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "tests/doubles/CommerceDoubles.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <set>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

constexpr const char* ValidatePath = "/pmt/quillora-android/validate";
constexpr const char* StatusPath = "/api/v2/pvs/status";
constexpr const char* Coins100 = "quillora.coins.100";

// The whole purchase pipeline of the phase tables against the development back end.
class ValidationTest : public E2eTest {
protected:
    void StartApp()
    {
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        ASSERT_TRUE(BankReady());
        balanceBefore = run->Profile().Balance();
    }
    // False both when the wait runs out and when the bank ends up not ready, so callers need only
    // one check.
    bool BankReady()
    {
        Platform::Task<bool> ready = Bank().WaitForStatusReady({});
        return run->WaitFor(ready) && ready.GetResult();
    }
    Commerce::BankController& Bank() { return run->Managers()->Resolve<Commerce::BankController>(); }
    Commerce::PaymentValidationService& Validation()
    {
        return run->Managers()->Resolve<Commerce::PaymentValidationService>();
    }
    UiBlocker& Blocker() { return run->Managers()->Resolve<UiBlocker>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // The value on display can differ from the profile's balance while coins are held or flying.
    // The cast is unchecked and relies on the coin counter being an integer one.
    int ShownCoins()
    {
        auto& counters = run->Managers()->Resolve<Commerce::CountersManager>();
        return static_cast<Commerce::IntegerCurrencyCounterManager&>(
                   counters.GetCounterManager(Commerce::CurrencyType::Coins))
            .IntegerDisplayValue();
    }
    int ServerCoins() { return ServerAccount()["balances"]["coins"].get<int>(); }

    // Presses "Buy" in the store's dialog.
    void Buy(const std::string& sku)
    {
        auto& alerts = run->Project().Resolve<Platform::LocalNativeAlerts>();
        Bank().PurchaseProduct(sku, "");
        // The dialog appears only after the loop has run for a while, so pressing straight after
        // the purchase call would find nothing to press.
        EXPECT_TRUE(run->WaitUntil([&] { return alerts.OpenDialog() != nullptr; }));
        EXPECT_TRUE(alerts.Press("Buy"));
    }
    std::size_t Validations() const { return backEnd.RequestsTo("POST", ValidatePath).size(); }
    // The wait ends as soon as enough requests are logged, and the equality then rejects a
    // surplus: waiting for 2 and finding 3 gives false.
    bool WaitValidations(std::size_t count)
    {
        return run->WaitUntil([&] { return Validations() >= count; }) && Validations() == count;
    }
    std::size_t StatusChecks() const { return backEnd.RequestsTo("GET", StatusPath).size(); }
    // Advances the manual clock in steps that let the loop run what became due.
    void Advance(double ms)
    {
        // The last step takes what is left, so 250 ms runs as 100, 100 and 50 and the clock never
        // overshoots.
        for (double done = 0; done < ms; done += 100)
            run->loop.Advance(std::min(100.0, ms - done));
    }
    // Flushes and reads the file anew on each call, so a polling condition sees events written
    // since the last look.
    std::vector<json> Events(const std::string& name)
    {
        std::vector<json> named;
        for (json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == name)
                named.push_back(std::move(event));
        return named;
    }
    // Compares the text keys and not the displayed text, and accepts a match on either body or
    // header. Screens of other types are passed over.
    std::vector<UniversalPopup*> PopupsWith(const std::string& key)
    {
        std::vector<UniversalPopup*> found;
        for (BaseScreen* screen : Screens().Screens())
            if (auto* popup = dynamic_cast<UniversalPopup*>(screen))
                if (popup->BodyKey() == key || popup->HeaderKey() == key)
                    found.push_back(popup);
        return found;
    }
    // Null when there is none, which the polling conditions rely on. The caller does not own the
    // popup and looks it up again after each step.
    UniversalPopup* PopupWith(const std::string& key)
    {
        const std::vector<UniversalPopup*> found = PopupsWith(key);
        return found.empty() ? nullptr : found.front();
    }
    std::string PopupBody(UniversalPopup& popup) { return popup.BodyText()->TextComponent()->GetText(); }
    void RegainFocus()
    {
        auto& focus = run->Get<ApplicationFocusDispatcher>();
        // Focus is lost first so that the second call is a real gain. The waits that follow let
        // the work it sets off finish before anything is counted.
        focus.OnApplicationFocus(false);
        focus.OnApplicationFocus(true);
        ASSERT_TRUE(BankReady());
        Barrier();
    }
    // Asks the store, not the app, for the newest order. Empty means that no order exists yet, so
    // a caller can poll until one appears.
    std::string LastOrderId() const
    {
        const json orders = backEnd.GetJson("/store/orders?user=validation-tester")["orders"];
        return orders.empty() ? std::string() : orders.back()["id"].get<std::string>();
    }
    Startup::AppEnvironment Environment()
    {
        Startup::AppEnvironment environment =
            AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
        // Must equal the user in the LastOrderId query, or the orders made here would not be found
        // there.
        environment.storeBilling.userId = "validation-tester";
        return environment;
    }
    // A second call within one test also reads the balance again, so later comparisons are with
    // the latest start.
    void StartSignedInWith(Startup::AppEnvironment environment)
    {
        Start(std::move(environment));
        ASSERT_TRUE(run->FinishStart());
        ASSERT_NE(run->Managers(), nullptr);
        ASSERT_TRUE(BankReady());
        balanceBefore = run->Profile().Balance();
    }

    int balanceBefore = 0;
};

// Returns how many flyers are alive now, while the set gathers every flyer met over repeated
// calls. Sampling often enough counts a whole trail even if its coins are never all present at
// once.
int FlyersIn(Platform::Node& layer, std::set<const Platform::Node*>& seen)
{
    int alive = 0;
    for (const auto& child : layer.Children())
        if (child->GetComponent<Commerce::CoinsTrailFlyer>() && !child->IsDestroyed()) {
            ++alive;
            seen.insert(child.get());
        }
    return alive;
}

void ExpectPicture(Platform::FramePresenter& presenter, const std::string& name)
{
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // Four bytes for each pixel: a 360 by 640 frame has 921600. A frame of another size stops
    // here, before the comparison reads it.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + name + "_reference.png", name);
}

TEST_F(ValidationTest, ACoinPurchaseIsValidatedConfirmedShownAndCreditedOnceAndAForgedReceiptIsRefused)
{
    // Set before the start so that the app lays itself out at the size of the reference pictures.
    Platform::Screen::SetSize(360, 640);
    StartSignedInWith(Environment());
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    // Drawn in software, so the pictures do not depend on a graphics card.
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    // Kept apart from the app's own starting balance, so that the server's credit is checked on
    // its own.
    const int serverBefore = ServerCoins();

    Buy(Coins100);
    ASSERT_TRUE(WaitValidations(1));
    const std::string orderId = LastOrderId();
    ASSERT_FALSE(orderId.empty());
    const json request = backEnd.RequestsTo("POST", ValidatePath)[0];
    // The validation request must go out without the account's authorization.
    EXPECT_FALSE(HasHeader(request, "Authorization"));
    const json form = backEnd.ValidationForms()[0];
    std::vector<std::string> names;
    for (const json& field : form)
        names.push_back(field[0]);
    // The order matters as well as the names, because the checks below pick fields by position.
    EXPECT_EQ(names, (std::vector<std::string>{"transactionId", "paymentData", "productId", "userId", "clientPayload",
                                               "clientMeta"}));
    ASSERT_EQ(form.size(), 6u);
    EXPECT_EQ(form[0][1], orderId);
    EXPECT_EQ(form[2][1], Coins100);
    EXPECT_EQ(form[3][1], std::to_string(run->Profile().Id())) << "the buyer's account id";
    // This field holds JSON as text, so it has to be parsed a second time.
    EXPECT_EQ(json::parse(form[5][1].get<std::string>())["platform"], "Android");
    ASSERT_TRUE(run->WaitUntil([&] { return !Events("purchase_money_spent").empty(); }));

    // The cashier's first status request comes 3 s after the validation.
    Barrier();
    EXPECT_EQ(StatusChecks(), 0u);
    // The two advances lie on either side of the 3000 ms mark: nothing may be sent at 2900 ms, and
    // one request must follow by 3100 ms.
    Advance(2900);
    Barrier();
    EXPECT_EQ(StatusChecks(), 0u);
    Advance(200);
    ASSERT_TRUE(run->WaitUntil([&] { return StatusChecks() == 1u; }));
    EXPECT_EQ(backEnd.RequestsTo("GET", StatusPath)[0]["query"], "transaction_id=" + orderId);
    ASSERT_TRUE(run->WaitUntil([&] { return PopupWith("purchase_ok_body") != nullptr; }));
    // From a balance of 50, the profile would already say 150 while the counter still shows 50.
    // The difference is what the flying coins make up later.
    EXPECT_EQ(run->Profile().Balance(), balanceBefore + 100) << "the server's figure";
    EXPECT_EQ(ShownCoins(), balanceBefore) << "the counter waits for the coins";
    const std::vector<json> received = Events("purchase_recieved");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["params"]["sku"], Coins100);
    EXPECT_EQ(received[0]["params"]["transaction_id"], orderId);
    EXPECT_DOUBLE_EQ(received[0]["params"]["revenue_in_usd"].get<double>(), 0.99);
    // Lets movement on the screen end first, as a popup caught halfway would not match the
    // picture.
    run->Settle();
    ExpectPicture(presenter, "PurchaseSuccessOverReaderPicture");

    // Closed: ten coins fly while the counter counts up.
    // The flight paths are random: seeded, the picture is the same on every run.
    Platform::RandomSource::Shared().Seed(7);
    // The press starts the flight, so the seed has to be set before it.
    PopupWith("purchase_ok_body")->PressButton(0);
    Platform::Node& layer = run->Get<UILayers>().AnimationLayer();
    std::set<const Platform::Node*> flyers;
    // Thirty steps of 10 ms stop the flight at 300 ms for the picture. Looking after every step
    // also records flyers that are gone by the end.
    for (int step = 0; step < 30; ++step) {
        run->loop.Advance(10);
        FlyersIn(layer, flyers);
    }
    ExpectPicture(presenter, "PurchaseCoinsInFlightPicture");
    // Two more seconds let the last coins land and the counter reach its final value.
    for (int step = 0; step < 200; ++step) {
        run->loop.Advance(10);
        FlyersIn(layer, flyers);
    }
    // Ten different flyers over the whole flight stand for 100 coins, so the number of flyers is
    // not the amount.
    EXPECT_EQ(flyers.size(), 10u);
    EXPECT_EQ(ShownCoins(), balanceBefore + 100);

    // A focus gain finishes the order at the store once; the server credited it once.
    RegainFocus();
    // The second gain must find nothing left to do; a repeated finish would make the count below
    // 2.
    RegainFocus();
    EXPECT_EQ(backEnd.RequestsTo("POST", "/store/orders/" + orderId + "/finish").size(), 1u);
    EXPECT_EQ(Validations(), 1u);
    EXPECT_EQ(ServerCoins(), serverBefore + 100);

    // A receipt the store never issued: refused, nothing credited.
    const json forged{{"id", "GPA.999"}, {"purchase_token", "made-up"}, {"product_id", Coins100}, {"tag", ""}};
    // Handed straight to the service, since going through the dialog would produce a genuine
    // order.
    Validation().ValidateTransactions({{"GPA.999", forged.dump(), Coins100}});
    ASSERT_TRUE(WaitValidations(2));
    ASSERT_TRUE(run->WaitUntil([&] { return PopupWith("error_payment_title") != nullptr; }));
    const std::string refusal = PopupBody(*PopupWith("error_payment_title"));
    EXPECT_NE(refusal.find("code: order_unknown"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("tid: GPA.999"), std::string::npos) << refusal;
    Barrier();
    // The one check belongs to the real purchase: a refused receipt never gets as far as a status
    // request.
    EXPECT_EQ(StatusChecks(), 1u);
    EXPECT_EQ(ServerCoins(), serverBefore + 100);
    run.reset();
    // The size is shared by the whole process, so it is put back for the tests that follow.
    Platform::Screen::Reset();
}

// The app ends while the validation service holds the request; the next start sends it again
// without a blocker or a notice, and the purchase is credited and shown once.
TEST_F(ValidationTest, AValidationHeldWhenTheAppEndsIsSentAtTheNextStartAndCreditedOnce)
{
    StartSignedInWith(Environment());
    const int serverBefore = ServerCoins();
    // Holds the first validation for two seconds and then answers 503. It applies once, so the
    // request sent after the restart gets a normal answer.
    backEnd.AddFault(
        json{{"path", ValidatePath}, {"method", "POST"}, {"delay_ms", 2000}, {"status", 503}, {"times", 1}});
    Buy(Coins100);
    std::string orderId;
    // Both conditions are needed before the app may end: without an order stored by the service,
    // the next start would have nothing to send again.
    ASSERT_TRUE(run->WaitUntil([&] {
        orderId = LastOrderId();
        return !orderId.empty() && Validation().IsStoredOrValidated({orderId, "", ""});
    }));
    EXPECT_EQ(Validations(), 0u) << "held";

    // Uses the same data directory and store user, which is how the new run finds the transaction
    // the old one left.
    StartSignedInWith(Environment());
    const auto answered = [&] {
        // Looks for a successful answer instead of counting requests, because the held one may
        // also reach the log with its 503.
        for (const json& request : backEnd.RequestsTo("POST", ValidatePath))
            if (request["status"] == 200)
                return true;
        return false;
    };
    ASSERT_TRUE(run->WaitUntil(answered));
    // This transaction was resumed and not just bought, so the service must not block the
    // interface for it.
    EXPECT_FALSE(Blocker().IsBlockedBy(&Validation()));
    Advance(3100);
    ASSERT_TRUE(run->WaitUntil([&] { return PopupWith("purchase_ok_body") != nullptr; }));
    EXPECT_EQ(run->Profile().Balance(), balanceBefore + 100);
    EXPECT_EQ(PopupWith("no_connection_popup"), nullptr);
    EXPECT_EQ(PopupWith("error_payment_title"), nullptr);
    PopupWith("purchase_ok_body")->PressButton(0);
    run->Settle();
    RegainFocus();
    EXPECT_EQ(backEnd.RequestsTo("POST", "/store/orders/" + orderId + "/finish").size(), 1u);
    EXPECT_EQ(ServerCoins(), serverBefore + 100);
    EXPECT_EQ(Events("purchase_recieved").size(), 1u);
}

// Scripted answers through the tables: a refusal shows its code and transaction id once, an
// expired subscription ends silently, and an answer without a status is sent again.
TEST_F(ValidationTest, RefusedExpiredAndUnreadableAnswersThroughTheTables)
{
    StartSignedInWith(Environment());
    // The code is 10000 characters long on purpose: uncut, it alone would go far beyond the limit
    // of 400 checked below.
    backEnd.ScriptValidation(json{{"paymentStatus", "PAYMENT_NOT_VERIFIED"},
                                  {"error", {{"errorType", "ANDROID_STORE"}, {"code", std::string(10000, '7')}}}});
    Buy(Coins100);
    ASSERT_TRUE(WaitValidations(1));
    ASSERT_TRUE(run->WaitUntil([&] { return PopupWith("error_payment_title") != nullptr; }));
    EXPECT_EQ(PopupsWith("error_payment_title").size(), 1u);
    const std::string text = PopupBody(*PopupWith("error_payment_title"));
    EXPECT_NE(text.find("tid: " + LastOrderId()), std::string::npos);
    EXPECT_LT(text.size(), 400u) << "the code is cut";
    // Closes the popup, so that a later look for the same key can only find one caused by the next
    // answers.
    PopupWith("error_payment_title")->PressButton(1);

    backEnd.ScriptValidation(json{{"paymentStatus", "SUBSCRIPTION_EXPIRED"}});
    Buy("quillora.coins.300");
    ASSERT_TRUE(WaitValidations(2));
    // A null status is no verdict, unlike the refusal and the expiry before it, so the purchase
    // stays open.
    backEnd.ScriptValidation(json{{"paymentStatus", nullptr}});
    Buy("quillora.coins.550");
    ASSERT_TRUE(WaitValidations(3));
    // Gives a popup a few frames to appear, as otherwise its absence would prove little.
    run->loop.RunFrames(3);
    EXPECT_EQ(PopupWith("error_payment_title"), nullptr) << "an expired subscription ends silently";
    // Long enough for the repeat to fall due. The scripted answer is used up by then, so the back
    // end judges the receipt itself.
    Advance(4100);
    ASSERT_TRUE(WaitValidations(4)) << "sent again after an answer without a status";
    Advance(3100);
    ASSERT_TRUE(run->WaitUntil([&] { return PopupWith("purchase_ok_body") != nullptr; }));
    // Three products were bought, but the balance rises by 550 and not by 850 or more.
    EXPECT_EQ(run->Profile().Balance(), balanceBefore + 550) << "only the last one was credited";
}

// A reward the ad network reported is confirmed on its route and its tokens taken from the
// answer; one it never reported ends, after every try, in the ad-error popup.
TEST_F(ValidationTest, TheCashierConfirmsARewardedAdOrShowsTheAdErrorPopup)
{
    StartSignedInWith(Environment());
    auto& cashier = run->Managers()->Resolve<Commerce::CashierService>();
    const int tokensBefore = run->Profile().AdPassBalance();
    // Plays the ad network with a client of its own, and reports the reward before the app asks
    // about it.
    httplib::Client network(backEnd.Root());
    // The custom data is JSON dumped to text inside the outer JSON. Its guid is what ties this
    // report to the cashier's question below.
    const json callback{{"user_id", std::to_string(run->Profile().Id())},
                        {"custom_data", json{{"guid", "g-1"}}.dump()},
                        {"placement", "AdPass1"}};
    const httplib::Result reported = network.Post("/ad-network/rewards", callback.dump(), "application/json");
    ASSERT_TRUE(reported);
    ASSERT_EQ(reported->status, 201);

    Platform::Task<> confirmed = cashier.ProcessAdRewards("AdPass1", "g-1");
    Advance(3100);
    ASSERT_TRUE(run->WaitFor(confirmed));
    EXPECT_EQ(run->Profile().AdPassBalance(), tokensBefore + 1);
    EXPECT_EQ(ShownCoins(), balanceBefore) << "tokens only: nothing flies";
    EXPECT_FALSE(Blocker().IsBlockedBy(&cashier));

    Platform::Task<> unknown = cashier.ProcessAdRewards("AdPass1", "g-unknown");
    // Counts by guid, because the confirmed reward's request is in the same log and would shift
    // the numbers.
    const auto asked = [&] {
        std::size_t count = 0;
        for (const json& request : backEnd.RequestsTo("GET", "/api/v2/applovin/status"))
            count += request["query"] == "guid=g-unknown" ? 1 : 0;
        return count;
    };
    std::size_t tries = 0;
    // One try follows each pause, so the waits add up to 24 s. The extra 100 ms carries the clock
    // past each due time, and the exact count catches a try that comes too early or twice.
    for (const double pause : {3000.0, 3000.0, 6000.0, 12000.0}) {
        Advance(pause + 100);
        ++tries;
        ASSERT_TRUE(run->WaitUntil([&] { return asked() == tries; })) << tries;
    }
    ASSERT_TRUE(run->WaitFor(unknown));
    EXPECT_NE(PopupWith("ad_reward_error"), nullptr);
    EXPECT_EQ(run->Profile().AdPassBalance(), tokensBefore + 1);
}

// Coins of a reward stay off the counter while the blocker shows, then fly in one trail.
TEST_F(ValidationTest, ARewardsCoinsAreHeldUntilTheBlockerGoesAndThenFly)
{
    StartSignedInWith(Environment());
    Platform::Container& c = *run->Managers();
    Orvane::Testing::FakeGameClient client;
    Commerce::Testing::CountersManagerDouble counters;
    Commerce::Testing::SubscriptionsReceiverDouble subscriptions;
    // The fields are given by position. The client, counters and subscriptions are doubles, while
    // the blocker, popups and profile are the app's own, so the real blocker decides when coins
    // are released.
    Commerce::CashierService cashier(Commerce::CashierService::Dependencies{
        client, Blocker(), c.Resolve<UniversalPopupHelper>(), counters, run->Profile(), nullptr,
        c.Resolve<InternetConnectionCheckManager>().OnInternetConnectionStatusChanged(),
        c.Resolve<Commerce::IBankNotifier>(), subscriptions});
    cashier.Initialize();
    // Left running, because the task ends only after the blocker has gone and the checks before
    // that need it in the middle.
    Platform::Task<> reward = cashier.ProcessAdRewards("FreeCoins1", "g-2");
    // The blocker fades in first; the first check follows 3 s later.
    for (int step = 0; step < 60 && client.calls.empty(); ++step)
        run->loop.Advance(100);
    ASSERT_EQ(client.calls.size(), 1u);
    // The balance of 1060 already includes the 10 coins of the reward.
    client.Answer(0, 200,
                  R"({"data": {"balances": {"coins": 1060, "ad_pass_tokens": 3}, "sku": {"coins_amount": 10},
                      "subscriptions": []}})");
    ASSERT_TRUE(run->WaitUntil([&] { return !counters.modifications.empty(); }));
    EXPECT_TRUE(Blocker().IsBlockedBy(&cashier) || Blocker().IsBlocked()) << "still up while the coins are held";
    // Taking 10 off the display keeps the counter at 1060 - 10 = 1050 until the trail brings the
    // coins in.
    EXPECT_EQ(counters.modifications[0].amount, -10);
    EXPECT_TRUE(counters.trails.empty());
    EXPECT_EQ(run->Profile().Balance(), 1060) << "the server's figure";
    ASSERT_EQ(subscriptions.received.size(), 1u);
    ASSERT_TRUE(run->WaitFor(reward));
    EXPECT_FALSE(Blocker().IsBlocked());
    ASSERT_EQ(counters.trails.size(), 1u);
    EXPECT_EQ(counters.trails[0].amount, 10);
    EXPECT_TRUE(counters.trails[0].isNeedAnimateSpend);
    // The hold is lifted exactly once, together with the single trail.
    EXPECT_EQ(counters.resets.size(), 1u);
    // Disposed while the doubles and the app's services it was given still exist.
    cashier.Dispose();
}

} // namespace
} // namespace Orvane::E2e
