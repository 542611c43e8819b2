/*
 * Runs a restore as a retry loop with two stages: the transaction is first exchanged for a restore
 * token, then that token is sent and the account in the answer is applied. TryRestoreAccount hands
 * over to the coroutine Restore, whose state is held in local flags, with the back-off counter
 * _retryAttempt shared with DelayWithBackoff. The digest saved at the end lets a later run stop
 * before it sends the same token again.
 */
#include "src/commerce/subscriptions/AccountRestoreFromSubscriptionManager.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/requests/catalogue/RestoreUserRequest.h"
#include "src/commerce/subscriptions/AccountRestoreFromSubscriptionData.h"
#include "src/commerce/subscriptions/Sha256.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/util/IndexedFormat.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;

namespace {

constexpr std::string_view PvsStage = "PVS";
constexpr std::string_view RestoreStage = "QL";

} // namespace

AccountRestoreFromSubscriptionManager::AccountRestoreFromSubscriptionManager(Dependencies dependencies)
    : _d(std::move(dependencies))
{
}

// Doubles per attempt, with the attempt held between 0 and 5: -1 and 0 give 1 s, 3 gives 8 s and 9
// gives 32 s.
double AccountRestoreFromSubscriptionManager::CalculateDelayForAttempt(int attempt)
{
    return std::pow(2.0, std::min(std::max(attempt, 0), 5));
}

// The client must not be null, because it is dereferenced here. The coroutine frame holds the
// request until the answer arrives.
Task<std::shared_ptr<Protocol::LoginResponse>>
AccountRestoreFromSubscriptionManager::SendRestoreRequest(Protocol::IGameClient* client, std::string token,
                                                          CancellationToken cancellation)
{
    auto request = std::make_shared<Protocol::RestoreUserRequest>(std::move(token));
    request->showPopupOnFailure = false;
    Task<std::shared_ptr<Protocol::LoginResponse>> sending = request->SendAsync(*client, cancellation);
    std::shared_ptr<Protocol::LoginResponse> response = co_await sending;
    co_return response;
}

// Moves the counter on before the wait starts, so a cancelled wait has used up its attempt too.
// Restore sets the counter back to 0, which makes the next failure wait 1 s again.
Task<> AccountRestoreFromSubscriptionManager::DelayWithBackoff(AccountRestoreFromSubscriptionManager* self,
                                                               CancellationToken token)
{
    const double seconds = CalculateDelayForAttempt(self->_retryAttempt);
    ++self->_retryAttempt;
    Task<> waiting = Platform::Delay(seconds * 1000, token);
    co_await waiting;
}

// The manager must outlive the returned task, since the coroutine goes on using self after its
// waits; transaction and token are held by value in the coroutine frame.
Task<bool> AccountRestoreFromSubscriptionManager::TryRestoreAccount(Platform::Sdk::BillingTransaction transaction,
                                                                    CancellationToken token)
{
    return Restore(this, std::move(transaction), std::move(token));
}

Task<bool> AccountRestoreFromSubscriptionManager::Restore(AccountRestoreFromSubscriptionManager* self,
                                                          Platform::Sdk::BillingTransaction transaction,
                                                          CancellationToken token)
{
    if (transaction.productId.empty() || transaction.productType != Platform::Sdk::BillingProductType::Subscription) {
        Vessik::LogError("Restore aborted: transaction is not a subscription", LogChannel);
        co_return false;
    }
    // A signed-in reader keeps the account: else every start would swap it for the owner's.
    if (self->_d.isAccountLinked && self->_d.isAccountLinked()) {
        Vessik::LogError("Restore aborted: the device uses a linked account, transaction = " + transaction.id,
                         LogChannel);
        co_return false;
    }
    const TransactionData data{transaction.id, transaction.receipt, transaction.productId};
    self->_retryAttempt = 0;
    // Linked to the caller's token, so run is cancelled by the caller or by the deadline,
    // whichever comes first. The original token is kept apart to tell later which of the two it
    // was.
    Platform::CancellationTokenSource deadline =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(std::vector<CancellationToken>{token});
    deadline.CancelAfter(MaxRunMs);
    const CancellationToken run = deadline.Token();

    std::optional<std::string> restoreToken;
    int triesOfStage = 0;
    bool backoff = false;
    bool clientError = false;
    int lastStatus = 0;
    // A pass makes at most one validation or restore call. What a failure asks for is noted in
    // flags and done at the top of the next pass, because C++ allows no co_await inside a catch
    // handler.
    while (true) {
        if (token.IsCancellationRequested())
            co_return false;
        const std::string_view stage = restoreToken ? RestoreStage : PvsStage;
        bool cancelled = false;
        std::optional<int> failedStatus;
        std::string unexpected;
        try {
            // A status below 500 is final only with the network up. Without a connection the
            // failure is put down to being offline, and the same stage is tried again after a
            // back-off.
            if (clientError) {
                clientError = false;
                Task<> checking = self->_d.checkInternetConnection();
                co_await checking;
                if (self->_d.hasAnyConnection()) {
                    Vessik::LogError(FormatIndexed("{0}: non-retryable error {1} and internet is available.",
                                                   {std::string(stage), std::to_string(lastStatus)}),
                                     LogChannel);
                    co_return false;
                }
                backoff = true;
            }
            if (backoff) {
                backoff = false;
                Task<> waiting = DelayWithBackoff(self, run);
                co_await waiting;
            }
            // Tested after the back-off, so with five server errors in a row 1 + 2 + 4 + 8 + 16 =
            // 31 s of waiting pass before the run ends here.
            if (triesOfStage >= MaxTriesPerStage) {
                Vessik::LogError(FormatIndexed("Unable to restore account: {0} failed {1} times",
                                               {std::string(stage), std::to_string(MaxTriesPerStage)}),
                                 LogChannel);
                co_return false;
            }
            // The try is counted once this wait is over, so time spent offline uses up the
            // deadline and not the tries.
            Task<> connecting = self->_d.waitForAnyConnection(run);
            co_await connecting;
            ++triesOfStage;
            if (!restoreToken) {
                Task<std::pair<TokenResult, std::optional<std::string>>> fetching = self->_d.fetchToken(data, run);
                const std::pair<TokenResult, std::optional<std::string>> fetched = co_await fetching;
                if (fetched.first == TokenResult::Failed) {
                    Vessik::LogError("Unable to restore account: unable to verify transaction, transaction = " +
                                         transaction.id,
                                     LogChannel);
                    co_return false;
                }
                if (fetched.first == TokenResult::TokenNotRequired || !fetched.second || fetched.second->empty())
                    co_return false;
                auto stored = self->_d.accountSpecificStorage.GetOrNew<AccountRestoreFromSubscriptionData>();
                if (stored && stored->jwt == Sha256LowerHex(*fetched.second))
                    co_return false;
                // Holding a token is what moves the loop to the second stage. Both counters start
                // afresh, so failed validations neither cost the restore stage its tries nor
                // lengthen its waits.
                restoreToken = fetched.second;
                self->_retryAttempt = 0;
                triesOfStage = 0;
                continue;
            }
            Task<std::shared_ptr<Protocol::LoginResponse>> sending = self->_d.sendRestore(*restoreToken, run);
            const std::shared_ptr<Protocol::LoginResponse> response = co_await sending;
            if (!response)
                throw std::runtime_error("the restore answer is empty");
            // Comes before the digest is written: if it throws, nothing is stored and a later run
            // may send the same token again.
            self->_d.recoverUser(*response);
            auto stored = self->_d.accountSpecificStorage.GetOrNew<AccountRestoreFromSubscriptionData>();
            if (stored)
                stored->jwt = Sha256LowerHex(*restoreToken);
            self->_d.accountSpecificStorage.Save();
            co_return true;
        } catch (const Network::NetworkException& exception) {
            failedStatus = exception.statusCode;
        } catch (const Platform::OperationCanceledException&) {
            cancelled = true;
        } catch (const std::exception& exception) {
            unexpected = exception.what();
        }
        // While the caller's token is not cancelled, the cancellation is put down to the deadline
        // and logged, 60000 / 1000 giving 60 s.
        if (cancelled) {
            if (!token.IsCancellationRequested())
                Vessik::LogError(FormatIndexed("Unable to restore account: no outcome within {0} s",
                                               {std::to_string(static_cast<int>(MaxRunMs / 1000))}),
                                 LogChannel);
            co_return false;
        }
        if (!failedStatus) {
            Vessik::LogError(FormatIndexed("Unexpected exception during restore flow, exception = {0}", {unexpected}),
                             LogChannel);
            co_return false;
        }
        // 503 leads straight to a back-off; 404, or a negative status such as -1, leads to the
        // connectivity check first.
        lastStatus = *failedStatus;
        if (lastStatus >= 500)
            backoff = true;
        else
            clientError = true;
    }
}

} // namespace Orvane::Commerce
