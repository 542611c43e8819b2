/*
 * Drives the restore manager through scripted backend outcomes on a hand-advanced loop, so waits
 * of up to a minute are checked without real time passing. A test fills tokenAnswers and
 * restoreAnswers, starts a run and then advances the loop; the fixture's lambdas take the outcomes
 * in order and record the calls in fetched and sentTokens. The checks look at the result, the
 * recorded calls, the user id and the lines logged on the manager's channel. Two plain tests at
 * the end cover the digest function and the back-off formula.
 */
#include "src/commerce/subscriptions/AccountRestoreFromSubscriptionManager.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/NetworkException.h"
#include "src/commerce/subscriptions/AccountRestoreFromSubscriptionData.h"
#include "src/commerce/subscriptions/Sha256.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/reader/ReaderFixtures_testsupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

using Platform::CancellationToken;
using Platform::Task;
using Restore = AccountRestoreFromSubscriptionManager;
using TokenAnswer = std::pair<Restore::TokenResult, std::optional<std::string>>;

constexpr const char* Token = "pvs.token.4f1c";

// Passes the manager's first check, which asks for a product id and the subscription type.
Platform::Sdk::BillingTransaction Subscription()
{
    Platform::Sdk::BillingTransaction transaction;
    transaction.id = "GPA.1";
    transaction.productId = "quillora.premium.yearly";
    transaction.productType = Platform::Sdk::BillingProductType::Subscription;
    transaction.receipt = "receipt";
    return transaction;
}

class AccountRestoreTest : public ::testing::Test {
protected:
    // The dependencies are given by position, so these lambdas must stand in the order of the
    // members of Restore::Dependencies. A call is recorded before its outcome is taken, so one
    // that fails or hangs is counted too.
    AccountRestoreTest()
        : restore(Restore::Dependencies{[this](TransactionData transaction, CancellationToken token) {
                                            fetched.push_back(transaction);
                                            return Next(tokenAnswers, std::move(token));
                                        },
                                        [this](std::string token, CancellationToken cancellation) {
                                            sentTokens.push_back(token);
                                            return Next(restoreAnswers, std::move(cancellation));
                                        },
                                        [this](const Protocol::LoginResponse& response) {
                                            // Stands before the assignment, so a rejected answer
                                            // leaves userId as it was.
                                            if (response.token.empty())
                                                throw std::invalid_argument("the answer has no token");
                                            user.userId = std::stoi(response.userId);
                                        },
                                        [this] { return linked; }, accountStorage,
                                        [this](CancellationToken token) { return WaitOnline(this, std::move(token)); },
                                        [this] {
                                            ++connectivityChecks;
                                            // A scripted result changes online itself, which is
                                            // what hasAnyConnection reports right after the check.
                                            if (!checkAnswers.empty()) {
                                                online = checkAnswers.front();
                                                checkAnswers.pop_front();
                                            }
                                            return Task<>::CompletedTask();
                                        },
                                        [this] { return online; }, loop})
    {
    }

    // Each call takes the next scripted outcome: a value, or a status code to throw.
    template <class T>
    struct Outcome {
        std::optional<T> value;
        int status = 0;
    };
    // A value completes the task at once; otherwise the status is thrown as a NetworkException.
    // With the queue empty the task stays open until its token is cancelled, so a test that
    // scripts too few outcomes sees an unfinished run, not a failed call.
    template <class T>
    static Task<T> Next(std::deque<Outcome<T>>& outcomes, CancellationToken token)
    {
        if (outcomes.empty())
            return Hang<T>(std::move(token));
        Outcome<T> outcome = outcomes.front();
        outcomes.pop_front();
        if (outcome.value)
            return Task<T>::FromResult(*outcome.value);
        return Task<T>::FromException(std::make_exception_ptr(Network::NetworkException(outcome.status, "failed")));
    }
    // Never answers and ends only through its token. The callback owns a copy of the completion
    // source, and the registration is kept in the coroutine frame for as long as the wait lasts.
    template <class T>
    static Task<T> Hang(CancellationToken token)
    {
        Platform::TaskCompletionSource<T> never;
        Task<T> waiting = never.GetTask();
        auto registration = token.Register([never]() mutable { never.TrySetCanceled(); });
        T result = co_await waiting;
        co_return result;
    }
    // Looks at online every 5 s of loop time, so a test that restores the connection must advance
    // up to 5 s before the run goes on. Cancelling the token breaks off the current delay.
    static Task<> WaitOnline(AccountRestoreTest* self, CancellationToken token)
    {
        while (!self->online) {
            Task<> waiting = Platform::Delay(5000, token);
            co_await waiting;
        }
    }
    static Outcome<TokenAnswer> Received() { return {TokenAnswer{Restore::TokenResult::TokenReceived, Token}, 0}; }
    // Answers for user 42; an empty token makes the fixture's recoverUser reject the answer.
    static Outcome<std::shared_ptr<Protocol::LoginResponse>> Owner(std::string token = "owner-token")
    {
        auto response = std::make_shared<Protocol::LoginResponse>();
        response->userId = "42";
        response->token = std::move(token);
        return {response, 0};
    }
    // Real milliseconds the run spends before each call arrives, until it ends.
    std::vector<double> RunToEnd(Task<bool>& running)
    {
        std::vector<double> gaps;
        double since = 0;
        std::size_t calls = fetched.size() + sentTokens.size();
        // The 100 ms step is the precision of the gaps, and calls that land in the same step share
        // one gap. The 200000 ms limit counts from the last call and stops a run that hangs.
        while (!running.IsCompleted() && since < 200000) {
            loop.Advance(100);
            since += 100;
            if (fetched.size() + sentTokens.size() != calls) {
                calls = fetched.size() + sentTokens.size();
                gaps.push_back(since);
                since = 0;
            }
        }
        return gaps;
    }

    Platform::Loop loop;
    Reader::Testing::MemoryStorage storage;
    Reader::Testing::FakeUserProfile user;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    std::deque<Outcome<TokenAnswer>> tokenAnswers;
    std::deque<Outcome<std::shared_ptr<Protocol::LoginResponse>>> restoreAnswers;
    std::vector<TransactionData> fetched;
    std::vector<std::string> sentTokens;
    bool linked = false;
    bool online = true;
    // What the next connectivity checks find; none: the state stays.
    std::deque<bool> checkAnswers;
    int connectivityChecks = 0;
    Orvane::Testing::ErrorLines errors;
    // Declared after loop and accountStorage, to which it holds references: members are destroyed
    // in reverse order, so both outlive it.
    Restore restore;
    Platform::CancellationTokenSource source;
};

// The second run validates again and is given the same token, but finds its digest stored, so it
// returns false and sentTokens stays at one.
TEST_F(AccountRestoreTest, TheValidatedTokenSwitchesTheDeviceToTheOwnerAndOnlyItsDigestIsKept)
{
    tokenAnswers.push_back(Received());
    restoreAnswers.push_back(Owner());
    auto running = restore.TryRestoreAccount(Subscription(), source.Token());
    loop.RunFrames(2);
    ASSERT_TRUE(running.IsCompleted());
    EXPECT_TRUE(running.GetResult());
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0], (TransactionData{"GPA.1", "receipt", "quillora.premium.yearly"}));
    EXPECT_EQ(sentTokens, std::vector<std::string>{Token});
    EXPECT_EQ(user.userId, 42);
    auto stored = accountStorage.GetOrNew<AccountRestoreFromSubscriptionData>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->jwt, Sha256LowerHex(Token));
    EXPECT_EQ(stored->jwt.find(Token), std::string::npos);
    EXPECT_GE(storage.saves, 1);

    // The same store subscription at the next start: the owner already used that token.
    tokenAnswers.push_back(Received());
    auto again = restore.TryRestoreAccount(Subscription(), source.Token());
    loop.RunFrames(2);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_FALSE(again.GetResult());
    EXPECT_EQ(sentTokens.size(), 1u);
}

// The rows end without a retry and without a switch of account. A row with no token outcome must
// stop before the fetch, or the empty queue would leave the run hanging. A null logged means that
// no error line may appear.
TEST_F(AccountRestoreTest, OutcomesThatEndTheRunAtOnce)
{
    struct Case {
        const char* name;
        Platform::Sdk::BillingProductType type;
        bool linked;
        std::optional<Outcome<TokenAnswer>> token;
        std::optional<Outcome<std::shared_ptr<Protocol::LoginResponse>>> restored;
        const char* logged;
        std::size_t fetches;
    };
    const Case cases[] = {
        {"a consumable",
         Platform::Sdk::BillingProductType::Consumable,
         false,
         {},
         {},
         "Restore aborted: transaction is not a subscription",
         0},
        {"a linked login",
         Platform::Sdk::BillingProductType::Subscription,
         true,
         {},
         {},
         "Restore aborted: the device uses a linked account, transaction = GPA.1",
         0},
        {"not verified",
         Platform::Sdk::BillingProductType::Subscription,
         false,
         Outcome<TokenAnswer>{TokenAnswer{Restore::TokenResult::Failed, std::nullopt}, 0},
         {},
         "Unable to restore account: unable to verify transaction, transaction = GPA.1",
         1},
        {"no token needed",
         Platform::Sdk::BillingProductType::Subscription,
         false,
         Outcome<TokenAnswer>{TokenAnswer{Restore::TokenResult::TokenNotRequired, std::nullopt}, 0},
         {},
         nullptr,
         1},
        {"an answer without token", Platform::Sdk::BillingProductType::Subscription, false, Received(), Owner(""),
         "Unexpected exception during restore flow, exception = the answer has no token", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.Clear();
        fetched.clear();
        // Differs from the owner's 42, so a switch of account would show.
        user.userId = 1234;
        linked = c.linked;
        if (c.token)
            tokenAnswers.push_back(*c.token);
        if (c.restored)
            restoreAnswers.push_back(*c.restored);
        Platform::Sdk::BillingTransaction transaction = Subscription();
        transaction.productType = c.type;
        auto running = restore.TryRestoreAccount(transaction, source.Token());
        loop.RunFrames(2);
        ASSERT_TRUE(running.IsCompleted());
        EXPECT_FALSE(running.GetResult());
        EXPECT_EQ(fetched.size(), c.fetches);
        EXPECT_EQ(user.userId, 1234);
        const auto lines = errors.On("AccountRestoreFromSubscriptionManager");
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.logged);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // One fixture serves the whole table, so leftover outcomes must not reach the next row.
        tokenAnswers.clear();
        restoreAnswers.clear();
    }
}

// Six calls give four gaps. The first fetch is made before RunToEnd starts counting, and the
// fourth fetch and the first restore request fall into the same step after 4000 ms. The last 1000
// shows that the counter went back to 0 when the token arrived; without that it would be 8000.
TEST_F(AccountRestoreTest, ServerErrorsWaitOneTwoFourSecondsAndTheRestoreStageStartsItsOwnBackOff)
{
    for (int i = 0; i < 3; ++i)
        tokenAnswers.push_back({std::nullopt, 503});
    tokenAnswers.push_back(Received());
    restoreAnswers.push_back({std::nullopt, 502});
    restoreAnswers.push_back(Owner());
    auto running = restore.TryRestoreAccount(Subscription(), source.Token());
    const std::vector<double> gaps = RunToEnd(running);
    // The restore request follows the token at once; its own failure waits 1 s again.
    EXPECT_EQ(gaps, (std::vector<double>{1000, 2000, 4000, 1000}));
    EXPECT_EQ(fetched.size(), 4u);
    EXPECT_EQ(sentTokens.size(), 2u);
    ASSERT_TRUE(running.IsCompleted());
    EXPECT_TRUE(running.GetResult());
}

// With no scripted check result online stays true, so the 404 ends the first run after one check.
// The second run fails with -1, and the check then finds the device offline, which turns the same
// kind of failure into a wait.
TEST_F(AccountRestoreTest, AClientErrorEndsTheRunOnlineAndWaitsOffline)
{
    tokenAnswers.push_back({std::nullopt, 404});
    auto online404 = restore.TryRestoreAccount(Subscription(), source.Token());
    loop.RunFrames(2);
    ASSERT_TRUE(online404.IsCompleted());
    EXPECT_FALSE(online404.GetResult());
    EXPECT_EQ(connectivityChecks, 1);
    EXPECT_EQ(errors.On("AccountRestoreFromSubscriptionManager"),
              std::vector<std::string>{"PVS: non-retryable error 404 and internet is available."});

    errors.Clear();
    tokenAnswers.push_back(Received());
    restoreAnswers.push_back({std::nullopt, -1});
    restoreAnswers.push_back({std::nullopt, 400});
    checkAnswers = {false, true};
    auto offline = restore.TryRestoreAccount(Subscription(), source.Token());
    loop.RunFrames(1);
    ASSERT_EQ(sentTokens.size(), 1u);
    // Offline the run waits for a connection instead of giving up.
    loop.Advance(20000);
    EXPECT_FALSE(offline.IsCompleted());
    EXPECT_EQ(sentTokens.size(), 1u);
    online = true;
    // The 1 s back-off puts the polls at about 6, 11, 16 and 21 s. The one at 21 s sees the
    // connection and the token is sent again; the 400 it meets is final, since the second scripted
    // check finds the device online.
    loop.Advance(5000);
    loop.RunFrames(2);
    ASSERT_TRUE(offline.IsCompleted());
    EXPECT_FALSE(offline.GetResult());
    EXPECT_EQ(sentTokens.size(), 2u);
    EXPECT_EQ(errors.On("AccountRestoreFromSubscriptionManager"),
              std::vector<std::string>{"QL: non-retryable error 400 and internet is available."});
}

// The bank stays Busy while a run lasts, so a run never outlives its bounds.
TEST_F(AccountRestoreTest, ARunEndsAfterFiveTriesOfAStageOrAMinuteOffline)
{
    // Nine failures are scripted and five are used, which shows that the limit ends the run and
    // not an empty queue. The waits add up to 31 s, well inside the 60 s deadline.
    for (int i = 0; i < 9; ++i)
        tokenAnswers.push_back({std::nullopt, 500});
    auto failing = restore.TryRestoreAccount(Subscription(), source.Token());
    RunToEnd(failing);
    ASSERT_TRUE(failing.IsCompleted());
    EXPECT_FALSE(failing.GetResult());
    EXPECT_EQ(fetched.size(), 5u);
    EXPECT_EQ(errors.On("AccountRestoreFromSubscriptionManager"),
              std::vector<std::string>{"Unable to restore account: PVS failed 5 times"});

    errors.Clear();
    fetched.clear();
    online = false;
    auto offline = restore.TryRestoreAccount(Subscription(), source.Token());
    // 59 s is just short of the deadline and 59000 + 1100 = 60100 ms just past it. Nothing is
    // fetched, because the wait for a connection comes before the validation call.
    loop.Advance(59000);
    EXPECT_FALSE(offline.IsCompleted());
    loop.Advance(1100);
    loop.RunFrames(1);
    ASSERT_TRUE(offline.IsCompleted());
    EXPECT_FALSE(offline.GetResult());
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(errors.On("AccountRestoreFromSubscriptionManager"),
              std::vector<std::string>{"Unable to restore account: no outcome within 60 s"});
}

// The cancel arrives 1 s into the 5 s poll delay and reaches it through the linked source. As the
// caller's own token is cancelled, the run skips the deadline message and just returns false.
TEST_F(AccountRestoreTest, TheCallersCancellationEndsTheRunSilently)
{
    online = false;
    auto running = restore.TryRestoreAccount(Subscription(), source.Token());
    loop.Advance(1000);
    source.Cancel();
    loop.RunFrames(2);
    ASSERT_TRUE(running.IsCompleted());
    EXPECT_FALSE(running.GetResult());
    EXPECT_TRUE(errors.On("AccountRestoreFromSubscriptionManager").empty());
}

// The longest input has 56 bytes; with the one-byte end marker and the 8-byte length that makes
// 65, one more than a 64-byte block holds, so the padding spills into a second block.
TEST(Sha256, KnownDigests)
{
    EXPECT_EQ(Sha256LowerHex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256LowerHex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks of padding.
    EXPECT_EQ(Sha256LowerHex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Attempts -1 to 7 give nine delays, covering both ends of the clamp: -1 counts as 0, and 6 and 7
// count as 5.
TEST(AccountRestoreBackOff, DoublesUpToThirtyTwoSeconds)
{
    std::vector<double> delays;
    for (int attempt = -1; attempt <= 7; ++attempt)
        delays.push_back(Restore::CalculateDelayForAttempt(attempt));
    EXPECT_EQ(delays, (std::vector<double>{1, 1, 2, 4, 8, 16, 32, 32, 32}));
}

} // namespace
} // namespace Orvane::Commerce
