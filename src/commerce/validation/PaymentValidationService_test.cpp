/*
 * Drives a PaymentValidationService against fakes and checks what it sends, stores, hands to the
 * cashier and tells the notifier. The fixture's transport keeps each request open beside a
 * completion source until the test answers it by index, so retries, pauses and account changes can
 * be placed between a request and its answer. App time comes from the same manual loop that runs
 * the service's tasks, which lets waits of up to 300 s pass without real delay. Storage outlives a
 * single service: a test can dispose one service, build another with Make() and see what survived.
 */
#include "src/commerce/validation/PaymentValidationService.h"

#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Scene.h"
#include "src/commerce/cashier/ICashierService.h"
#include "src/commerce/notifier/IBankNotifier.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Orvane::Commerce::Testing {
namespace {

using nlohmann::json;

// The app clock runs with the loop's manual clock.
class LoopTime final : public ITimeManager {
public:
    // Keeps a reference, so the loop must outlive this clock; the fixture declares the loop first
    // for that reason.
    explicit LoopTime(const Platform::Loop& loop) : _loop(loop) { }
    DateTime UtcNow() const override
    {
        // Seconds since startup become whole milliseconds, with any fraction cut off: 4.0 s on the
        // loop gives 12:00:04.000.
        return Start + TimeSpan::FromMilliseconds(static_cast<std::int64_t>(_loop.RealtimeSinceStartup() * 1000.0));
    }
    // Local time equals UTC here, so results don't depend on the time zone of the machine running
    // the tests.
    DateTime Now() const override { return UtcNow(); }

    // A fixed start lets a test write validation dates relative to it, such as 31 or 29 days
    // earlier, before any service exists.
    static inline const DateTime Start = DateTime(2026, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc);

private:
    const Platform::Loop& _loop;
};

// Appends what it is handed without dropping duplicates, so a list of size one proves that a
// purchase was granted exactly once.
class CashierRecord final : public ICashierService {
public:
    void ProcessBankTransaction(TransactionData transaction) override { handed.push_back(std::move(transaction)); }
    Platform::Task<> ProcessAdRewards(std::string, std::string) override { return Platform::Task<>::CompletedTask(); }
    std::vector<TransactionData> handed;
};

// Writes the three kinds of notice as text into one list, so comparing the whole list also proves
// that no other kind was raised and in which order they came.
class NotifierRecord final : public IBankNotifier {
public:
    void EnqueueCurrencyGrantAnimation(const TransactionData& transaction,
                                       std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse>) override
    {
        notices.push_back("grant " + transaction.id);
    }
    void EnqueueTransactionCheckFailed(const TransactionData& transaction) override
    {
        notices.push_back("check failed " + transaction.id);
    }
    void EnqueueTransactionValidationFailed(const TransactionData& transaction,
                                            const std::optional<PmtClientErrorJson>& error) override
    {
        // An absent error and an error with an empty code both end in "code=", which is the text
        // the pending test expects.
        notices.push_back("validation failed " + transaction.id + " code=" + (error ? error->code : ""));
    }
    std::vector<std::string> notices;
};

// Stands for a device without an advertising id; the clientMeta text expected by the form test
// accordingly has no entry for one.
class NoAdvertisingId final : public Analytics::IAdvertisingIdController {
public:
    bool TryGetAdvertisingId(std::string& id) override
    {
        // Clears the caller's string as well, so a value left there earlier can't pass for an id.
        id.clear();
        return false;
    }
};

class PaymentValidationServiceTest : public ::testing::Test {
protected:
    // A request with the means to finish it later. Copies of the completion source complete the
    // same task, which the transport in Make() relies on.
    struct Sent {
        Platform::HttpRequest request;
        Platform::TaskCompletionSource<Platform::HttpResponse> answer;
    };

    void SetUp() override { Make(); }
    // Disposes the service while the fakes it refers to still exist; the check covers a setup that
    // ended before a service was made.
    void TearDown() override
    {
        if (service)
            service->Dispose();
    }
    void Make()
    {
        // The new service is built before the assignment destroys the previous one, so tests that
        // call Make() again dispose the old service first. The fake user serves both as current
        // user id provider and as profile, and the purchase event callback stays empty.
        service = std::make_unique<PaymentValidationService>(PaymentValidationService::Dependencies{
            accountStorage, user, user, cashier, time, blocker, [this] { return connected; }, connectionChanged,
            notifier, analytics, nullptr, std::make_shared<Bank::ProductsConfig>(), "http://pvs.test", "proj",
            PaymentValidationService::ClientInfo{[] { return std::string("af-1"); }, advertisingId, "English",
                                                 [] { return std::optional<std::string>(); }, "1.4.2"},
            [this](Platform::HttpRequest request, Platform::CancellationToken token) {
                sent.push_back({std::move(request), {}});
                // Copied, not referenced: a later push_back may move the elements of sent, while
                // the cancellation callback still needs its source.
                auto answer = sent.back().answer;
                registrations.push_back(token.Register([answer]() mutable { answer.TrySetCanceled(); }));
                return answer.GetTask();
            }});
        // Sends purchases already stored for the signed-in account, so a test of a restart must
        // fill the storage before calling Make().
        service->Initialize();
    }
    void Answer(std::size_t index, long status, const std::string& body,
                std::vector<std::pair<std::string, std::string>> headers = {})
    {
        Platform::HttpResponse response;
        // This is the outcome of the transfer, not of the request: a 503 given to Answer arrives
        // as a completed transfer with a bad status. A lost connection is played by a default
        // response instead.
        response.result = Platform::HttpResult::Success;
        response.status = status;
        response.body.assign(body.begin(), body.end());
        for (auto& [name, value] : headers)
            response.headers.Add(name, value);
        // An index that was never sent throws here and fails the test.
        sent.at(index).answer.TrySetResult(std::move(response));
        // The frames let the service act on the answer before the test's next check.
        loop.RunFrames(2);
    }
    // Returns the first part of that name. A missing part and an empty one both give an empty
    // string, so presence has to be checked through the list of names.
    std::string FormField(std::size_t index, const std::string& name) const
    {
        for (const Platform::HttpFormPart& part : sent.at(index).request.formParts)
            if (part.name == name)
                return std::string(part.data.begin(), part.data.end());
        return {};
    }
    PaymentValidationData& Stored(int userId)
    {
        // Reads the store by key, for example ".user_1234", bypassing the account storage, so the
        // record of an account that isn't signed in can be inspected or prepared too. A missing
        // record is created.
        return *storage.GetOrNew<PaymentValidationData>(".user_" + std::to_string(userId));
    }
    std::size_t StoredCount(int userId)
    {
        const auto& list = Stored(userId).unproceedTransactions;
        // The list is optional, and an unset one counts as nothing stored.
        return list ? list->size() : 0;
    }
    // Moves time in 500 ms steps so that waits ending on the way can send and queue again before
    // the rest passes. The total rounds up: 1200 ms runs three steps, 1500 ms.
    void Advance(double ms)
    {
        for (double done = 0; done < ms; done += 500)
            loop.Advance(500);
    }

    // The same id gives an equal transaction, so tests can compare what the cashier got with a
    // fresh call.
    static TransactionData Coins(const std::string& id) { return {id, "receipt-" + id, "coins.100"}; }

    // Declared before the scene and the clock, which refer to it; members are destroyed in reverse
    // order, so it goes after them.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    UiBlocker& blocker = UiBlocker::CreateUnder(canvas);
    Reader::Testing::MemoryStorage storage;
    Reader::Testing::FakeUserProfile user;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    LoopTime time{loop};
    CashierRecord cashier;
    NotifierRecord notifier;
    Orvane::Testing::Journal journal;
    Orvane::Testing::RecordingAnalytics analytics{journal};
    NoAdvertisingId advertisingId;
    // Read through a callback at the moment of asking, so a test can drop or restore the
    // connection in the middle of a run.
    bool connected = true;
    Platform::Event<InternetConnectionState> connectionChanged;
    // In sending order, retries included; an index stays valid until a test clears the list.
    std::vector<Sent> sent;
    std::vector<Platform::CancellationRegistration> registrations;
    // Declared last so that it is destroyed first, while everything it refers to is alive.
    std::unique_ptr<PaymentValidationService> service;
};

// The request must leave during the ValidateTransactions call itself, as no frame runs before the
// first check.
TEST_F(PaymentValidationServiceTest, SendsTheFormInOrderToTheProjectsAddressWithoutHeadersOfItsOwn)
{
    service->ValidateTransactions({Coins("GPA.1")});
    ASSERT_EQ(sent.size(), 1u);
    const Platform::HttpRequest& request = sent[0].request;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://pvs.test/pmt/proj/validate");
    EXPECT_TRUE(request.headers.Empty());
    EXPECT_EQ(request.connectTimeout, std::chrono::milliseconds(10000));
    EXPECT_EQ(request.requestTimeout, std::chrono::milliseconds(10000));
    std::vector<std::string> names;
    names.reserve(request.formParts.size());
    for (const auto& part : request.formParts)
        names.push_back(part.name);
    // Comparing whole lists fixes both the set of fields and their order.
    EXPECT_EQ(names, (std::vector<std::string>{"transactionId", "paymentData", "productId", "userId", "clientPayload",
                                               "clientMeta"}));
    EXPECT_EQ(FormField(0, "userId"), "1234");
    EXPECT_EQ(FormField(0, "clientPayload"), R"({"appsflyer_id":"af-1"})");
    // Compared as text, so key order counts too; the empty optional for the app language must
    // appear as null, not be left out.
    EXPECT_EQ(FormField(0, "clientMeta"), R"({"system_language":"English","app_language":null,"app_version":"1.4.2",)"
                                          R"("platform":"Android","appsflyer_id":"af-1"})");
    EXPECT_TRUE(blocker.IsBlockedBy(service.get()));

    Answer(0, 200, R"({"paymentStatus": "VALIDATION_SUCCESS"})");
    ASSERT_EQ(cashier.handed.size(), 1u);
    EXPECT_EQ(cashier.handed[0], Coins("GPA.1"));
    EXPECT_EQ(StoredCount(1234), 0u);
    // The stored list is already empty here, so this can hold only through the remembered
    // validation.
    EXPECT_TRUE(service->IsStoredOrValidated(Coins("GPA.1")));
    EXPECT_FALSE(blocker.IsBlockedBy(service.get()));
    ASSERT_EQ(journal.size(), 1u);
    // Matches the beginning only, which leaves the revenue figure open.
    EXPECT_EQ(journal[0].rfind("purchase_money_spent sku=coins.100 transaction_id=GPA.1 revenue_in_usd=", 0), 0u)
        << journal[0];
}

// An answer that names no known status decides nothing: the transaction stays stored and is
// sent again, and nothing is credited (a missing status once read as success, value 0).
TEST_F(PaymentValidationServiceTest, AnAnswerWithoutAKnownStatusIsAFailedRequest)
{
    const std::vector<std::pair<long, std::string>> answers = {
        {200, "{}"},
        {200, R"({"paymentStatus": null})"},
        {200, R"({"paymentStatus": "VALIDATION_SUCCEEDED"})"},
        {200, R"({"paymentStatus": 0})"},
        {200, "<html>"},
        {200, ""},
        {503, R"({"paymentStatus": "VALIDATION_SUCCESS"})"},
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(answers[i].second);
        const std::string id = "GPA." + std::to_string(i);
        // Two requests go out per round, so round 3 starts at index 6.
        const std::size_t before = sent.size();
        service->ValidateTransactions({Coins(id)});
        ASSERT_EQ(sent.size(), before + 1);
        Answer(before, answers[i].first, answers[i].second);
        EXPECT_TRUE(cashier.handed.empty());
        // Earlier rounds left i kept entries and this round adds its own: with i = 2, three are
        // stored now and two after the success.
        EXPECT_EQ(StoredCount(1234), i + 1);
        EXPECT_FALSE(Stored(1234).transactionValidationDates->count(id));
        // Sent again 4 s later; success this time.
        Advance(4000);
        ASSERT_EQ(sent.size(), before + 2);
        Answer(before + 1, 200, R"({"paymentStatus": "VALIDATION_SUCCESS"})");
        ASSERT_EQ(cashier.handed.size(), 1u);
        cashier.handed.clear();
        // Keeps the first, failed-then-finished transaction off the stored count.
        ASSERT_EQ(StoredCount(1234), i);
        // Written straight into the record, so it raises the next round's count without entering
        // the running service's queue.
        Stored(1234).unproceedTransactions->push_back({"keep" + id, "r", "coins.100", 1234});
    }
}

// Both ids are remembered: the store's, which it reports again, and the subscription's.
TEST_F(PaymentValidationServiceTest, ASubscriptionTheStoreReportsAgainIsNeitherValidatedNorGrantedTwice)
{
    const TransactionData weekly{"GPA.7", "receipt-7", "premium.weekly"};
    service->ValidateTransactions({weekly});
    Answer(0, 200,
           R"({"paymentStatus": "VALIDATION_SUCCESS", "subscriptionInfo": {"isActive": true,
               "transactionId": "GPA.7..0", "originalTransactionId": "GPA.7"}})");
    ASSERT_EQ(cashier.handed.size(), 1u);
    EXPECT_EQ(cashier.handed[0].id, "GPA.7..0") << "the cashier checks the subscription's id";
    const auto& dates = *Stored(1234).transactionValidationDates;
    EXPECT_EQ(dates.count("GPA.7"), 1u);
    EXPECT_EQ(dates.count("GPA.7..0"), 1u);

    service->ValidateTransactions({weekly});
    // Gives a delayed request time to show up, so the unchanged count means more than that nothing
    // left at once.
    Advance(2000);
    EXPECT_EQ(sent.size(), 1u) << "not validated again";

    // Reported under another store id: validated, but its subscription was granted already.
    service->ValidateTransactions({{"GPA.7.r", "receipt-7r", "premium.weekly"}});
    // The new store id isn't remembered, so a request is needed to learn which subscription it
    // belongs to. The answer names GPA.7..0, already granted, so the cashier gets nothing, yet the
    // transaction still leaves the stored list.
    ASSERT_EQ(sent.size(), 2u);
    Answer(1, 200,
           R"({"paymentStatus": "VALIDATION_SUCCESS", "subscriptionInfo": {"isActive": true,
               "transactionId": "GPA.7..0"}})");
    EXPECT_EQ(cashier.handed.size(), 1u);
    EXPECT_EQ(StoredCount(1234), 0u);
}

// A purchase is sent with its buyer's id whoever is signed in; a change of account keeps the
// queue and adds the new account's stored purchases.
TEST_F(PaymentValidationServiceTest, EachTransactionIsSentWithItsBuyerAcrossAChangeOfAccount)
{
    service->ValidateTransactions({Coins("GPA.1")});
    Answer(0, 200, R"({"paymentStatus": "PAYMENT_PENDING"})");
    // Must be in place before the switch, which is when the service picks up the new account's
    // purchases.
    Stored(99).unproceedTransactions.emplace().push_back({"GPA.9", "receipt-9", "coins.100", 99});
    user.Switch(99);
    // One second is less than the 4 s GPA.1 has to wait, so the second request can only be GPA.9.
    Advance(1000);
    ASSERT_EQ(sent.size(), 2u) << "the new account's purchase, due at once";
    EXPECT_EQ(FormField(1, "transactionId"), "GPA.9");
    EXPECT_EQ(FormField(1, "userId"), "99");
    Answer(1, 200, R"({"paymentStatus": "VALIDATION_SUCCESS"})");
    // Brings the total to 5 s since the pending answer, past the 4 s wait.
    Advance(4000);
    ASSERT_EQ(sent.size(), 3u) << "the first account's purchase stayed queued";
    EXPECT_EQ(FormField(2, "transactionId"), "GPA.1");
    EXPECT_EQ(FormField(2, "userId"), "1234");
    Answer(2, 200, R"({"paymentStatus": "VALIDATION_SUCCESS"})");
    EXPECT_EQ(StoredCount(1234), 0u) << "finalised in its buyer's own save data";
    EXPECT_EQ(Stored(1234).transactionValidationDates->count("GPA.1"), 1u);
    EXPECT_EQ(Stored(99).transactionValidationDates->count("GPA.1"), 0u);
    EXPECT_EQ(StoredCount(99), 0u);
}

// The buyer's record disappears while its purchase waits for a retry. The purchase must still
// finish under the buyer's id, and its result must not fall into the account signed in by then.
TEST_F(PaymentValidationServiceTest, APurchaseOfADeletedAccountFinishesWithoutTheRecordThatWentWithIt)
{
    service->ValidateTransactions({Coins("GPA.1")});
    Answer(0, 200, R"({"paymentStatus": "PAYMENT_PENDING"})");
    accountStorage.DeleteUserData();
    user.Switch(99);
    Advance(4000);
    ASSERT_EQ(sent.size(), 2u) << "still sent with its buyer";
    EXPECT_EQ(FormField(1, "userId"), "1234");
    Answer(1, 200, R"({"paymentStatus": "VALIDATION_SUCCESS"})");
    EXPECT_EQ(StoredCount(99), 0u);
    EXPECT_EQ(Stored(99).transactionValidationDates->count("GPA.1"), 0u) << "nothing lands in the new account";
}

// Each answer carries an error, also where no notice is expected, so the status decides about the
// notice and not the presence of an error. PVS_ERROR stays silent after this single try because
// the notice for retried answers waits for the third.
TEST_F(PaymentValidationServiceTest, FinalAnswersEndTheTransactionAndPendingOnesAreRetriedWithOneNotice)
{
    struct Case {
        const char* status;
        bool finalized;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {"PAYMENT_NOT_VERIFIED", true, {"validation failed GPA.1 code=E1"}},
        {"SUBSCRIPTION_CANCELED", true, {"validation failed GPA.1 code=E1"}},
        {"SUBSCRIPTION_EXPIRED", true, {}},
        {"PVS_ERROR", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        sent.clear();
        notifier.notices.clear();
        storage.records.clear();
        service->Dispose();
        // Comes after the storage is emptied, so the round's service starts with nothing stored or
        // remembered under the reused id GPA.1. Clearing sent makes index 0 this round's request.
        Make();
        service->ValidateTransactions({Coins("GPA.1")});
        // The error type is one the service needn't know; the code must reach the notice
        // regardless.
        Answer(0, 200,
               json{{"paymentStatus", c.status}, {"error", {{"errorType", "NEW_KIND"}, {"code", "E1"}}}}.dump());
        EXPECT_EQ(StoredCount(1234) == 0, c.finalized);
        EXPECT_EQ(notifier.notices, c.notices);
        EXPECT_TRUE(cashier.handed.empty());
    }
}

// Pending three times: again after 4, 8 and then 300 s, one notice at the third answer, and the
// blocker goes while the next try is 300 s away; a reset makes it due at once, keeping its count.
TEST_F(PaymentValidationServiceTest, APendingPaymentIsRetriedAfterFourEightAndThreeHundredSeconds)
{
    service->ValidateTransactions({Coins("GPA.1")});
    const std::string pending = R"({"paymentStatus": "PAYMENT_PENDING"})";
    Answer(0, 200, pending);
    Advance(3000);
    EXPECT_EQ(sent.size(), 1u);
    // 5 s in total, past the first wait of 4 s.
    Advance(2000);
    ASSERT_EQ(sent.size(), 2u);
    Answer(1, 200, pending);
    Advance(7000);
    EXPECT_EQ(sent.size(), 2u);
    // 9 s since the second answer, past the wait of 8 s; the check before it stood at 7 s.
    Advance(2000);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(notifier.notices.empty());
    EXPECT_TRUE(blocker.IsBlockedBy(service.get()));
    Answer(2, 200, pending);
    // The third answer reaches NotifyUserTryCount; the text ends in "code=" because the answer has
    // no error.
    EXPECT_EQ(notifier.notices, std::vector<std::string>{"validation failed GPA.1 code="});
    Advance(1500);
    EXPECT_FALSE(blocker.IsBlockedBy(service.get()));
    // 298.5 s since the third answer, just short of 300; the next step brings it to 301.5 s.
    Advance(297000);
    EXPECT_EQ(sent.size(), 3u);
    Advance(3000);
    ASSERT_EQ(sent.size(), 4u);
    Answer(3, 200, pending);
    // The fourth pending answer adds no second notice.
    EXPECT_EQ(notifier.notices.size(), 1u);
    service->ResetTimeouts();
    Advance(1500);
    ASSERT_EQ(sent.size(), 5u) << "due at once after a reset";
    Answer(4, 200, pending);
    // Had the reset also cleared the count, the next request would have come after 4 s, well
    // within these 290 s.
    Advance(290000);
    EXPECT_EQ(sent.size(), 5u) << "its count kept: 300 s again";
    EXPECT_EQ(StoredCount(1234), 1u);
}

TEST_F(PaymentValidationServiceTest, WithoutAConnectionTheCheckFailedNoticeComesAtOnceAndValidationWaits)
{
    service->ValidateTransactions({Coins("GPA.1")});
    // The connection drops while the request is under way, so the failure is judged as offline
    // although sending began online.
    connected = false;
    // Bypasses Answer, which would mark the transfer as successful.
    sent[0].answer.TrySetResult(Platform::HttpResponse{});
    loop.RunFrames(2);
    EXPECT_EQ(notifier.notices, std::vector<std::string>{"check failed GPA.1"});
    EXPECT_FALSE(blocker.IsBlockedBy(service.get()));
    // Longer than the 4 s retry wait, so silence here shows a pause and not just a pending delay.
    Advance(10000);
    EXPECT_EQ(sent.size(), 1u) << "paused until a connection";
    // Set before the event so that a handler asking for the connection already sees it.
    connected = true;
    connectionChanged.Invoke(InternetConnectionState::Active);
    Advance(4000);
    ASSERT_EQ(sent.size(), 2u);
    Answer(1, 200, R"({"paymentStatus": "PAYMENT_PENDING"})");
    Advance(8000);
    // The third try, at which a run that isn't silent would raise the validation-failed notice;
    // the single entry in the list is still the earlier check-failed one.
    Answer(2, 200, R"({"paymentStatus": "PAYMENT_PENDING"})");
    EXPECT_EQ(notifier.notices.size(), 1u) << "a silent run gives no validation-failed notice";
    EXPECT_FALSE(blocker.IsBlockedBy(service.get())) << "a reconnection run never blocks";
}

TEST_F(PaymentValidationServiceTest, ARestartSendsWhatWasStoredWithoutBlockingAndAnEmptySkuIsNeverStored)
{
    Stored(1234).unproceedTransactions.emplace().push_back({"GPA.4", "receipt-4", "coins.100", 1234});
    // The two dates lie a day on either side of the 30-day limit: 31 days is dropped when the new
    // service loads the record, 29 days is kept.
    Stored(1234).transactionValidationDates.emplace()["GPA.old"] = LoopTime::Start - TimeSpan::FromDays(31);
    (*Stored(1234).transactionValidationDates)["GPA.recent"] = LoopTime::Start - TimeSpan::FromDays(29);
    service->Dispose();
    sent.clear();
    Make();
    // Sent during Make() itself, without a call to ValidateTransactions.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FormField(0, "transactionId"), "GPA.4");
    EXPECT_FALSE(blocker.IsBlockedBy(service.get()));
    EXPECT_EQ(Stored(1234).transactionValidationDates->count("GPA.old"), 0u);
    EXPECT_EQ(Stored(1234).transactionValidationDates->count("GPA.recent"), 1u);

    service->ValidateTransactions({{"GPA.5", "receipt-5", ""}, {"GPA.recent", "r", "coins.100"}});
    // The one entry is GPA.4, still unanswered: the purchase without a product id and the one
    // validated 29 days ago add nothing.
    EXPECT_EQ(StoredCount(1234), 1u);
    EXPECT_EQ(sent.size(), 1u);
}

} // namespace
} // namespace Orvane::Commerce::Testing
