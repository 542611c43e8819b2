/*
 * Drives the subscription manager through its public calls, with a fake back-end client, a clock
 * moved by hand and a bank made of lambdas. The fixture subscribes to the change event and then
 * calls Initialize, which sends the first list request, so a test starts with one unanswered call.
 * Records reach the manager either as the answer to the newest request or as a pushed list. The
 * tests then look at raised events, sent requests and logged error lines. Several of them first
 * answer with an empty list, because a plain refresh waits for a send that is still on its way.
 */
#include "src/commerce/subscriptions/SubscriptionManager.h"

#include "platform/runtime/Loop.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/commerce/AccessRig_testsupport.h"
#include "src/core/logging/ErrorLines_testsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

using Protocol::SubscriptionResource;

// expiresAt is in Unix milliseconds, and no value stands for an absent expiry. By default the
// record is active, so a test passes isActive just to get an ended one.
SubscriptionResource Record(int id, std::string type, std::string sku, std::optional<std::int64_t> expiresAt,
                            bool isActive = true)
{
    SubscriptionResource record;
    record.id = id;
    record.type = std::move(type);
    record.skuName = std::move(sku);
    record.platform = "android";
    record.status = "active";
    record.expiresAt = expiresAt;
    record.isActive = isActive;
    return record;
}

class SubscriptionManagerTest : public ::testing::Test {
protected:
    SubscriptionManagerTest()
        : manager(SubscriptionManager::Dependencies{
              userChanged, client, subscriptionRequired, time,
              SubscriptionManager::Bank{
                  [this] { return bankReady; },
                  [this](const std::string& sku, const std::string& offer) { purchases.emplace_back(sku, offer); },
                  [](const std::string&) { return nullptr; }},
              [this](const std::string& url) { opened.push_back(url); }, "https://play.google.com",
              "app.quillora.reader"})
    {
        // Subscribed before Initialize, so the count misses no change that Initialize might lead
        // to.
        changes = manager.OnSubscriptionsChanged().Subscribe([this] { ++changed; });
        manager.Initialize();
    }

    // Expiry times are in milliseconds while the clock gives seconds: one minute ahead is NowMs()
    // + 60000.
    std::int64_t NowMs() const { return time.UnixSeconds() * 1000; }
    // Answers the newest list request.
    void AnswerList(const std::string& data)
    {
        // With two calls made, this answers index 1 and leaves index 0 as it is. At least one call
        // must have been made.
        client.Answer(client.calls.size() - 1, 200, R"({"data": )" + data + "}");
        loop.RunFrames(1);
    }
    std::size_t ListRequests() const { return client.calls.size(); }
    void Take(std::vector<SubscriptionResource> records)
    {
        manager.UpdateSubscriptions(Protocol::ValueList<SubscriptionResource>(std::move(records)));
    }

    Platform::Loop loop;
    Orvane::Testing::FakeGameClient client;
    Platform::Event<> userChanged;
    Platform::Event<> subscriptionRequired;
    Testing::ManualTime time;
    // The bank's lambda reads this on each call, so a test can switch it after the manager is
    // built.
    bool bankReady = true;
    std::vector<std::pair<std::string, std::string>> purchases;
    std::vector<std::string> opened;
    Orvane::Testing::ErrorLines errors;
    // Declared after the fakes it refers to: members are built in this order and destroyed in
    // reverse, so the manager goes before them.
    SubscriptionManager manager;
    Platform::Subscription changes;
    int changed = 0;
};

TEST_F(SubscriptionManagerTest, TheFirstAnswerIsSortedByIdAndTheSameRecordsInAnotherOrderRaiseNothing)
{
    ASSERT_EQ(ListRequests(), 1u);
    EXPECT_NE(client.calls[0].url.find("/v2/account/subscriptions"), std::string::npos) << client.calls[0].url;
    // Until the first answer there is no list, and a type query answers no instead of waiting.
    EXPECT_FALSE(manager.HasSubscriptionByType("premium"));
    const std::string later = std::to_string(NowMs() + 60000);
    // The answer lists id 7 before id 3, so finding id 3 at index 0 below shows that the manager
    // sorts.
    AnswerList(R"([{"id": 7, "type": "premium", "sku_name": "w", "is_active": true, "expires_at": )" + later +
               R"(}, {"id": 3, "type": "coins", "sku_name": "c", "is_active": false}])");
    EXPECT_EQ(changed, 1);
    ASSERT_NE(manager.GetActiveSubscriptions(), nullptr);
    ASSERT_EQ(manager.GetActiveSubscriptions()->size(), 2u);
    EXPECT_EQ(manager.GetActiveSubscriptions()->at(0)->id, 3);
    EXPECT_TRUE(manager.HasSubscriptionByType("premium"));
    EXPECT_TRUE(manager.HasSubscriptionBySku("w"));
    // The inactive record is stored, which is why the size is 2, but it grants nothing.
    EXPECT_FALSE(manager.HasSubscriptionBySku("c"));

    auto records = *manager.GetActiveSubscriptions();
    Take({*records[1], *records[0]});
    EXPECT_EQ(changed, 1);
    // Only the state counts: another id or validation data is the same record.
    SubscriptionResource moved = *records[0];
    // Id 1 still sorts before id 7, so the changed record is compared with the one it came from.
    moved.id = 1;
    Take({moved, *records[1]});
    EXPECT_EQ(changed, 1);
    SubscriptionResource ended = *records[1];
    ended.isActive = false;
    Take({*records[0], ended});
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(manager.HasSubscriptionByType("premium"));
}

TEST_F(SubscriptionManagerTest, AnAbsentPushedListEmptiesTheStoredOneAndRaisesTheEvent)
{
    Take({Record(1, "premium", "w", NowMs() + 60000)});
    ASSERT_TRUE(manager.HasSubscriptionByType("premium"));
    manager.UpdateSubscriptions(std::nullopt);
    // One event for the pushed record and one for its removal.
    EXPECT_EQ(changed, 2);
    ASSERT_NE(manager.GetActiveSubscriptions(), nullptr);
    EXPECT_TRUE(manager.GetActiveSubscriptions()->empty());
    EXPECT_FALSE(manager.HasSubscriptionByType("premium"));
    EXPECT_FALSE(manager.HasSubscriptionBySku("w"));
}

TEST_F(SubscriptionManagerTest, BrokenExpiryTimesCountAsNotActiveWithALogLine)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> expiresAt;
        const char* logged;
    };
    const Case cases[] = {
        {"absent", std::nullopt, "GetSubscriptionStatus check failed, subscription isActive while expiresAt is null"},
        {"negative", -5, "GetSubscriptionStatus check failed, expiresAt is out of range"},
        {"beyond the calendar", 9'000'000'000'000'000'000,
         "GetSubscriptionStatus check failed, expiresAt is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the first line found below belongs to this record.
        errors.Clear();
        Take({Record(1, "premium", "w", c.expiresAt)});
        const std::size_t requests = ListRequests();
        EXPECT_FALSE(manager.HasSubscriptionByType("premium"));
        EXPECT_FALSE(manager.HasSubscriptionBySku("w"));
        manager.SlowUpdate();
        EXPECT_EQ(ListRequests(), requests);
        const auto lines = errors.On("SubscriptionManager");
        ASSERT_FALSE(lines.empty());
        // rfind with position 0 matches at the start alone, so the logged line may go on with
        // details after the expected text.
        EXPECT_EQ(lines.front().rfind(c.logged, 0), 0u) << lines.front();
        Take({});
    }
}

TEST_F(SubscriptionManagerTest, APassedExpiryStillGrantsAndAsksAgainOncePerSendEvenWhenTheBackEndIsSlow)
{
    // Ends the send started by Initialize; a refresh would otherwise wait for it and the count
    // would stay at 1.
    AnswerList("[]");
    Take({Record(1, "premium", "w", NowMs() + 1000)});
    EXPECT_TRUE(manager.HasSubscriptionByType("premium"));
    EXPECT_EQ(ListRequests(), 1u);
    // The clock now stands exactly at the expiry, NowMs() + 1000 of before, and that already
    // counts as passed.
    time.now = time.now + TimeSpan::FromSeconds(1);
    // The query itself starts the refresh, and the record still counts while the answer is
    // awaited.
    EXPECT_TRUE(manager.HasSubscriptionByType("premium"));
    EXPECT_EQ(ListRequests(), 2u);
    // The answer takes longer than the checks of the next seconds: the send is left to finish.
    for (int second = 0; second < 3; ++second) {
        time.now = time.now + TimeSpan::FromSeconds(1);
        manager.SlowUpdate();
        EXPECT_TRUE(manager.HasSubscriptionBySku("w"));
    }
    EXPECT_EQ(ListRequests(), 2u);
    AnswerList(R"([{"id": 1, "type": "premium", "sku_name": "w", "is_active": false}])");
    EXPECT_FALSE(manager.HasSubscriptionByType("premium"));
    manager.SlowUpdate();
    // The record is now inactive, so the check finds nothing expired to ask about.
    EXPECT_EQ(ListRequests(), 2u);
}

TEST_F(SubscriptionManagerTest, AFailedSendLetsTheNextCheckAskAgain)
{
    Take({Record(1, "premium", "w", NowMs() - 1)});
    // The failed call is the one from Initialize. Its end clears the way for a new send, which the
    // next check makes because the record has expired.
    client.Fail(0, 503);
    loop.RunFrames(1);
    manager.SlowUpdate();
    EXPECT_EQ(ListRequests(), 2u);
}

TEST_F(SubscriptionManagerTest, A402AsksAgainOnlyWhenASubscriptionLooksExpiredLocally)
{
    AnswerList("[]");
    Take({Record(1, "premium", "w", NowMs() + 60000), Record(2, "coins", "c", std::nullopt, false)});
    subscriptionRequired.Invoke();
    // The premium record has a minute left, and the inactive one without an expiry is no reason to
    // ask.
    EXPECT_EQ(ListRequests(), 1u);
    time.now = time.now + TimeSpan::FromSeconds(61);
    subscriptionRequired.Invoke();
    EXPECT_EQ(ListRequests(), 2u);
}

TEST_F(SubscriptionManagerTest, TheSameSkuTwiceIsJudgedByTheLowerId)
{
    // After sorting, id 4 comes first and keeps the sku. It is inactive, so the sku is not held
    // although id 9 is active.
    Take({Record(9, "premium", "w", NowMs() + 60000), Record(4, "premium", "w", NowMs() + 60000, false)});
    EXPECT_FALSE(manager.HasSubscriptionBySku("w"));
    // By type every record counts.
    EXPECT_TRUE(manager.HasSubscriptionByType("premium"));
    const auto lines = errors.On("SubscriptionManager");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Duplicate subscription sku, sku = w");
}

TEST_F(SubscriptionManagerTest, AnUnknownTypeOrSkuIsNotOwned)
{
    Take({Record(1, "ugmc_vip", "v", NowMs() + 60000)});
    EXPECT_FALSE(manager.HasSubscriptionByType("premium"));
    EXPECT_FALSE(manager.HasSubscriptionBySku("w"));
    EXPECT_TRUE(manager.HasSubscriptionByType("ugmc_vip"));
}

TEST_F(SubscriptionManagerTest, EnsureAnswersAtOnceUnlessOnlyExpiredRecordsAreLeft)
{
    AnswerList("[]");
    Take({Record(1, "premium", "w", std::nullopt, false)});
    auto inactive = manager.EnsureSubscriptionActiveByTypeAsync("premium");
    // With no expired record among them, a refresh could not help, so the answer comes without a
    // request.
    ASSERT_TRUE(inactive.IsCompleted());
    EXPECT_FALSE(inactive.GetResult());
    EXPECT_EQ(ListRequests(), 1u);

    Take({Record(1, "premium", "w", NowMs() - 1)});
    auto expired = manager.EnsureSubscriptionActiveByTypeAsync("premium");
    EXPECT_FALSE(expired.IsCompleted());
    ASSERT_EQ(ListRequests(), 2u);
    // Nothing else asks while the awaited refresh is pending.
    manager.SlowUpdate();
    manager.RefreshSubscriptions();
    EXPECT_EQ(ListRequests(), 2u);
    auto waiting = manager.WaitForRefreshInProgressAsync();
    EXPECT_FALSE(waiting.IsCompleted());
    AnswerList(R"([{"id": 1, "type": "premium", "sku_name": "w", "is_active": true, "expires_at": )" +
               std::to_string(NowMs() + 60000) + "}]");
    ASSERT_TRUE(expired.IsCompleted());
    EXPECT_TRUE(expired.GetResult());
    EXPECT_TRUE(waiting.IsCompleted());
    // With no refresh pending, there is nothing to wait for.
    EXPECT_TRUE(manager.WaitForRefreshInProgressAsync().IsCompleted());
}

TEST_F(SubscriptionManagerTest, EnsureLogsARecordStillExpiredAfterTheRefresh)
{
    AnswerList("[]");
    Take({Record(5, "premium", "w", NowMs() - 1)});
    auto expired = manager.EnsureSubscriptionActiveByTypeAsync("premium");
    // The back end repeats an active record with an expiry in the past, so the refresh settles
    // nothing and the awaited answer is false.
    AnswerList(R"([{"id": 5, "type": "premium", "sku_name": "w", "is_active": true, "expires_at": )" +
               std::to_string(NowMs() - 1) + R"(, "pvs_data": {"transactionId": "GPA.9"}}])");
    ASSERT_TRUE(expired.IsCompleted());
    EXPECT_FALSE(expired.GetResult());
    const auto lines = errors.On("SubscriptionManager");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Subscription is active but expired even after refresh, id = 5, transactionId = GPA.9");
}

TEST_F(SubscriptionManagerTest, AnAccountChangeAsksForTheNewAccountsListEvenWithASendOnItsWay)
{
    // The call from Initialize is still unanswered. A plain refresh would wait for it, but its
    // list belongs to the previous account.
    userChanged.Invoke();
    EXPECT_EQ(ListRequests(), 2u);
}

TEST_F(SubscriptionManagerTest, PurchasesGoThroughTheBankOnlyWhileItIsReadyAndTheStorePageIsTheSetting)
{
    bankReady = false;
    manager.PurchaseProduct("w", std::nullopt);
    // The refused purchase is dropped, not kept for later: once the bank is ready, the list holds
    // just the second one.
    EXPECT_TRUE(purchases.empty());
    bankReady = true;
    manager.PurchaseProduct("w", std::string("intro"));
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0], std::make_pair(std::string("w"), std::string("intro")));
    manager.OpenNativeSubscriptionScreen();
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/account/subscriptions?package=app.quillora.reader"});
}

} // namespace
} // namespace Orvane::Commerce
