/*
 * Tests the billing client end to end against a loopback HTTP server and a test double for the
 * native dialogs. The fixture's routes return whatever answers holds at the moment of the request,
 * so a test sets an answer, calls the client, presses a dialog button and runs the loop until a
 * callback has recorded the outcome. Results arrive through subscriptions and land in the
 * fixture's fields. Requests are served on the server's thread, so the answers are shared under a
 * mutex.
 */
#include "platform/sdk/LocalStoreBilling.h"

#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/sdk/INativeAlerts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Sdk {
namespace {

using nlohmann::json;
using Platform::Testing::LoopbackServer;

// Keeps the open dialog's buttons for the test to press.
class AlertsDouble final : public INativeAlerts {
public:
    // A new dialog replaces the buttons of the one before, while titles keep growing, so a test
    // can check which dialogs were shown over its whole run.
    void ShowAlert(const std::string& title, const std::string&, std::vector<Button> shownButtons) override
    {
        titles.push_back(title);
        buttons = std::move(shownButtons);
    }
    bool Press(const std::string& label)
    {
        for (Button& button : buttons)
            if (button.label == label) {
                // The callback is moved out and the list emptied before the call, because the
                // callback may open another dialog: clearing afterwards would throw away its
                // buttons. It also means that one dialog takes one press, and a second Press
                // returns false.
                auto press = std::move(button.onPress);
                buttons.clear();
                press();
                return true;
            }
        return false;
    }

    std::vector<std::string> titles;
    std::vector<Button> buttons;
};

// The store's side answers what the test sets.
class LocalStoreBillingTest : public ::testing::Test {
protected:
    struct Answer {
        int status = 200;
        std::string body;
    };
    struct Set {
        Answer products{200, R"({"products": [{"id": "coins", "type": "consumable", "title": "Coins", "price": 0.99,
                                              "currency_symbol": "$", "localized_price": "$0.99",
                                              "subscription_period": null}]})"};
        Answer orders{200, R"({"orders": []})"};
        Answer order{201, R"({"id": "GPA.1", "purchase_token": "t", "product_id": "coins", "time": 5, "tag": "x",
                             "state": "purchased"})"};
    };

    LocalStoreBillingTest()
    {
        // The handler keeps a pointer to the member and looks the answer up on each request, so
        // SetAnswer takes effect after the server has started.
        auto answer = [this](Answer Set::*which) {
            return [this, which](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex);
                res.status = (answers.*which).status;
                res.set_content((answers.*which).body, "application/json");
            };
        };
        server.Routes().Get("/store/products", answer(&Set::products));
        server.Routes().Get("/store/orders", answer(&Set::orders));
        server.Routes().Post("/store/orders", answer(&Set::order));
        server.Start();
        billing = std::make_unique<LocalStoreBilling>(http, &alerts,
                                                      LocalStoreBillingOptions{server.Url(""), "user-1", {}, true});
        initialized = billing->OnInitialized().Subscribe(
            [this](std::vector<std::string> unknown, std::optional<BillingError> error) {
                unknownIds = std::move(unknown);
                initError = std::move(error);
                ++initCount;
            });
        updated = billing->OnTransactionsUpdated().Subscribe(
            [this](std::vector<BillingTransaction> batch) { reports.push_back(std::move(batch)); });
    }
    void SetAnswer(Answer Set::*which, Answer value)
    {
        std::lock_guard lock(mutex);
        answers.*which = std::move(value);
    }
    // Call it once in a test: initCount is not reset, so on a second call the condition would hold
    // at once without waiting for the new result.
    bool Initialize(std::vector<BillingProductDefinition> definitions = {{"coins", "coins"}})
    {
        billing->Initialize(std::move(definitions));
        return loop.RunUntil([&] { return initCount == 1; }, 10000);
    }
    // The count is the total since the fixture was built, not the number of further reports, and a
    // higher total passes too.
    bool WaitReports(std::size_t count)
    {
        return loop.RunUntil([&] { return reports.size() >= count; }, 10000);
    }
    // Needs at least one report with a non-empty batch, because it takes the last transaction of
    // the last one. No value means that this transaction carries no error.
    std::optional<int> LastCode() const
    {
        const BillingTransaction& last = reports.back().back();
        if (!last.error)
            return std::nullopt;
        EXPECT_EQ(last.error->domain, "LocalStore");
        return static_cast<int>(last.error->code);
    }

    // Before the server: its thread may still serve a request in flight while the fixture goes.
    std::mutex mutex;
    Set answers;
    Loop loop{ClockMode::Manual};
    LoopbackServer server;
    HttpClient http{loop};
    AlertsDouble alerts;
    std::unique_ptr<LocalStoreBilling> billing;
    std::vector<std::string> unknownIds;
    std::optional<BillingError> initError;
    int initCount = 0;
    std::vector<std::vector<BillingTransaction>> reports;
    // Members are destroyed in reverse order, so both subscriptions go before the client and the
    // fields that their callbacks write.
    Subscription initialized;
    Subscription updated;
};

TEST_F(LocalStoreBillingTest, InitialisationReportsUnknownIdsAndABadProductList)
{
    ASSERT_TRUE(Initialize({{"coins", "coins"}, {"gems", "gems"}}));
    EXPECT_FALSE(initError.has_value());
    EXPECT_EQ(unknownIds, std::vector<std::string>{"gems"});
    ASSERT_NE(billing->GetProduct("coins"), nullptr);
    // The answer gives just the symbol "$", so the code USD is worked out on the client.
    EXPECT_EQ(billing->GetProductPrice("coins")->currencyCode, "USD");

    // In turn: products as an object instead of an array, a body that is not JSON, a product type
    // that is not accepted, and a failing status. The fixture's own client is already initialised,
    // so each case gets a fresh one.
    for (const Answer& bad :
         {Answer{200, R"({"products": {"id": 1}})"}, Answer{200, "<html>"},
          Answer{200, R"({"products": [{"id": "coins", "type": "gift", "price": 1}]})"}, Answer{500, "{}"}}) {
        SCOPED_TRACE(bad.body);
        LocalStoreBilling fresh(http, &alerts, LocalStoreBillingOptions{server.Url(""), "user-1", {}, true});
        std::optional<BillingError> error;
        bool done = false;
        Subscription watch =
            fresh.OnInitialized().Subscribe([&](std::vector<std::string>, std::optional<BillingError> e) {
                error = std::move(e);
                done = true;
            });
        SetAnswer(&Set::products, bad);
        fresh.Initialize({{"coins", "coins"}});
        ASSERT_TRUE(loop.RunUntil([&] { return done; }, 10000));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, BillingErrorCode::SystemError);
        EXPECT_EQ(fresh.GetProduct("coins"), nullptr);
    }
}

TEST_F(LocalStoreBillingTest, EachOrderAnswerEndsInOneReport)
{
    ASSERT_TRUE(Initialize());
    struct Case {
        const char* name;
        Answer answer;
        BillingTransactionState state;
        std::optional<int> code;
    };
    // The first answer has no state field and still counts as bought. A 201 without a usable id
    // fails with 2, while 404 and 409 have codes of their own.
    const std::vector<Case> cases = {
        {"bought",
         {201, R"({"id": "GPA.1", "purchase_token": "t", "product_id": "coins", "time": 5, "tag": "x"})"},
         BillingTransactionState::Purchased,
         std::nullopt},
        {"no id", {201, R"({"purchase_token": "t", "product_id": "coins"})"}, BillingTransactionState::Failed, 2},
        {"empty id", {201, R"({"id": ""})"}, BillingTransactionState::Failed, 2},
        {"not JSON", {201, "<html>"}, BillingTransactionState::Failed, 2},
        {"unknown product", {404, "{}"}, BillingTransactionState::Failed, 10},
        {"subscription owned", {409, "{}"}, BillingTransactionState::Failed, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAnswer(&Set::order, c.answer);
        const std::size_t before = reports.size();
        billing->Buy("coins", {"tag-1", std::nullopt});
        ASSERT_TRUE(alerts.Press("Buy"));
        ASSERT_TRUE(WaitReports(before + 1));
        // WaitReports accepts more reports than asked for, so this is the line that catches a
        // second report for one order.
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_EQ(reports.back().back().state, c.state);
        EXPECT_EQ(LastCode(), c.code);
    }
    // The receipt holds the fields of the store's order, so its tag is the "x" of the answer and
    // not the "tag-1" given to Buy.
    const json receipt = json::parse(reports[0][0].receipt);
    EXPECT_EQ(receipt,
              (json{{"id", "GPA.1"}, {"purchase_token", "t"}, {"product_id", "coins"}, {"time", 5}, {"tag", "x"}}));
}

TEST_F(LocalStoreBillingTest, BuysTheStoreCannotTakeFailAfterTheCall)
{
    billing->Buy("coins", {"tag", std::nullopt});
    EXPECT_TRUE(reports.empty()) << "never from inside the call";
    ASSERT_TRUE(WaitReports(1));
    EXPECT_EQ(LastCode(), 4) << "before initialise";

    ASSERT_TRUE(Initialize());
    billing->Buy("gems", {"tag", std::nullopt});
    ASSERT_TRUE(WaitReports(2));
    EXPECT_EQ(LastCode(), 10);

    billing->Buy("coins", {"tag", std::nullopt});
    // The second call is the one refused: report 3 belongs to it, and the first stays open until
    // Cancel produces report 4.
    billing->Buy("coins", {"tag", std::nullopt});
    ASSERT_TRUE(WaitReports(3));
    EXPECT_EQ(LastCode(), 5) << "a buy while the dialog is open";
    ASSERT_TRUE(alerts.Press("Cancel"));
    ASSERT_TRUE(WaitReports(4));
    EXPECT_EQ(LastCode(), 6);
    // One title in the whole test: the buy before initialisation, the one for gems and the second
    // one for coins showed no dialog.
    EXPECT_EQ(alerts.titles, (std::vector<std::string>{"Coins"}));
}

TEST_F(LocalStoreBillingTest, AnUnreachableStoreIsANetworkError)
{
    LocalStoreBilling offline(http, &alerts, LocalStoreBillingOptions{"http://127.0.0.1:1", "user-1", {}, true});
    std::optional<BillingError> error;
    bool done = false;
    Subscription watch =
        offline.OnInitialized().Subscribe([&](std::vector<std::string>, std::optional<BillingError> e) {
            error = std::move(e);
            done = true;
        });
    offline.Initialize({{"coins", "coins"}});
    ASSERT_TRUE(loop.RunUntil([&] { return done; }, 10000));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, BillingErrorCode::NetworkError);
}

} // namespace
} // namespace Platform::Sdk
