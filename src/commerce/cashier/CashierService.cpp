/*
 * Confirms purchases and rewarded ads by polling the back end, then passes the outcome to the
 * interface and the profile. Both kinds block the UI, go through Poll with the configured delays
 * and unblock when done. A purchase is listed in _unprocessedTransactions while it runs; if its
 * check fails it moves to _retryTransactions and runs again when the connection becomes Active. An
 * ad reward is tried in one poll and credited here. Initialize has to come first, for the delays
 * and the connection events, and Dispose cancels the token that the running coroutines carry.
 */
#include "src/commerce/cashier/CashierService.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"

#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/CheckPvsStatusRequest.h"
#include "src/backend/requests/catalogue/GetApplovinStatusRequest.h"
#include "src/backend/resources/SkuResourceExtensions.h"
#include "src/commerce/CurrencyType.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ISubscriptionsReceiver.h"
#include "src/commerce/notifier/IBankNotifier.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/IndexedFormat.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopupHelper.h"

#include <algorithm>

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;

namespace {

// Used in the error logs. A value outside the enum is written as its number.
std::string ResultText(CashierService::RequestResult result)
{
    switch (result) {
    case CashierService::RequestResult::Success:
        return "Success";
    case CashierService::RequestResult::NoInternet:
        return "NoInternet";
    case CashierService::RequestResult::Cancelled:
        return "Cancelled";
    case CashierService::RequestResult::FailedAfterAllRetries:
        return "FailedAfterAllRetries";
    case CashierService::RequestResult::EmptyResult:
        return "EmptyResult";
    }
    return std::to_string(static_cast<int>(result));
}

// Keeps the answer of one send in the slot the poll reads when it ends.
template <class TRequest>
Task<bool> SendInto(Protocol::IGameClient* client, std::shared_ptr<TRequest> request,
                    std::shared_ptr<std::shared_ptr<typename TRequest::ResponseType>> slot, CancellationToken token)
{
    Task<std::shared_ptr<typename TRequest::ResponseType>> sending = request->SendAsync(*client, token);
    *slot = co_await sending;
    co_return *slot != nullptr && (*slot)->data != nullptr;
}

// Made outside the coroutines that use it: a lambda built inside a coroutine frame is what the
// coroutine rules keep away from.
template <class TRequest>
std::function<Task<bool>(CancellationToken)>
SenderOf(Protocol::IGameClient* client, std::shared_ptr<TRequest> request,
         std::shared_ptr<std::shared_ptr<typename TRequest::ResponseType>> slot)
{
    return [client, request = std::move(request), slot = std::move(slot)](CancellationToken token) {
        // SendInto takes its own shares of the request and the slot, so both live as long as the
        // send does. Each try sends the same request object again.
        return SendInto(client, request, slot, std::move(token));
    };
}

} // namespace

// Pauses before each send, the first included: delays of 3, 3, 6 and 12 allow four sends, the
// first after 3 seconds. Only a send that throws moves on to the next delay; an answer ends the
// poll, with or without data. With no delays it ends as FailedAfterAllRetries without sending.
Task<CashierService::RequestResult> CashierService::Poll(SendOnce send, std::vector<float> delaysSeconds,
                                                         CancellationToken token)
{
    for (std::size_t i = 0; i < delaysSeconds.size(); ++i) {
        const double pause = static_cast<double>(delaysSeconds[i]) * 1000.0;
        bool cancelled = false;
        try {
            co_await Platform::Delay(pause, token);
        } catch (const Platform::OperationCanceledException&) {
            cancelled = true;
        }
        // Catches both a pause broken off by the token and one that ran out just as the token was
        // cancelled.
        if (cancelled || token.IsCancellationRequested())
            co_return RequestResult::Cancelled;
        bool answered = false;
        bool failed = false;
        try {
            Task<bool> sending = send(token);
            answered = co_await sending;
        } catch (const std::exception&) {
            // Not logged: the next pause and try decide, and the final result names the outcome.
            failed = true;
        }
        // Checked before failed, so a send that threw because of the cancellation ends as
        // Cancelled and does not use up a try. An answer that comes after the cancellation is
        // dropped as well.
        if (token.IsCancellationRequested())
            co_return RequestResult::Cancelled;
        if (failed)
            continue;
        co_return answered ? RequestResult::Success : RequestResult::EmptyResult;
    }
    co_return RequestResult::FailedAfterAllRetries;
}

Task<CashierService::Polled<Protocol::Pvs::CheckPvsStatusResponse>>
CashierService::RequestTransactionStatus(Protocol::IGameClient* client, std::string transactionId,
                                         std::vector<float> delaysSeconds, CancellationToken token)
{
    auto request = std::make_shared<Protocol::Pvs::CheckPvsStatusRequest>();
    request->transactionId = std::move(transactionId);
    // A failed try is a normal step of the poll, so it should not raise a popup of its own.
    request->showPopupOnFailure = false;
    // Poll hands back only a result code, so the response travels through this slot, shared with
    // the sender.
    auto slot = std::make_shared<std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse>>();
    SendOnce send = SenderOf(client, request, slot);
    Task<RequestResult> polling = Poll(std::move(send), std::move(delaysSeconds), token);
    Polled<Protocol::Pvs::CheckPvsStatusResponse> polled;
    polled.result = co_await polling;
    // The response is set only on Success, which also means that its data is not null.
    if (polled.result == RequestResult::Success)
        polled.response = *slot;
    co_return polled;
}

Task<CashierService::Polled<Protocol::GetApplovinStatusResponse>>
CashierService::RequestApplovinStatus(Protocol::IGameClient* client, std::string auctionId,
                                      std::vector<float> delaysSeconds, CancellationToken token)
{
    auto request = std::make_shared<Protocol::GetApplovinStatusRequest>();
    // The back end gets the auction id as guid; the rest runs as in RequestTransactionStatus.
    request->guid = std::move(auctionId);
    request->showPopupOnFailure = false;
    auto slot = std::make_shared<std::shared_ptr<Protocol::GetApplovinStatusResponse>>();
    SendOnce send = SenderOf(client, request, slot);
    Task<RequestResult> polling = Poll(std::move(send), std::move(delaysSeconds), token);
    Polled<Protocol::GetApplovinStatusResponse> polled;
    polled.result = co_await polling;
    if (polled.result == RequestResult::Success)
        polled.response = *slot;
    co_return polled;
}

// Apart from the config, the dependencies are references, so they must outlive the service.
CashierService::CashierService(Dependencies dependencies) : _d(std::move(dependencies)) { }

CashierService::~CashierService() = default;

void CashierService::Initialize()
{
    if (!_d.config)
        _d.config = std::make_shared<Cashier::CashierServiceConfig>();
    _connectionSubscription =
        _d.connectionChanged.Subscribe([this](InternetConnectionState state) { OnConnectionChanged(state); });
}

void CashierService::Dispose()
{
    // Dropped before the cancellation, so no connection event can start retries during or after
    // it.
    _connectionSubscription.Reset();
    _cancellationTokenSource.Cancel();
}

std::vector<float> CashierService::Delays() const
{
    // An empty list makes Poll fail without sending anything.
    return _d.config ? _d.config->checkTransactionDelaysSeconds : std::vector<float>{};
}

void CashierService::OnConnectionChanged(InternetConnectionState state)
{
    if (state != InternetConnectionState::Active || _retryTransactions.empty())
        return;
    // Taken out of the member first, because a run that fails at once could add to
    // _retryTransactions while this loop goes over it. The clear is needed since a moved-from
    // vector has no promised content.
    std::vector<TransactionData> retry = std::move(_retryTransactions);
    _retryTransactions.clear();
    for (TransactionData& transaction : retry)
        ProcessBankTransaction(std::move(transaction));
}

void CashierService::ProcessBankTransaction(TransactionData transaction)
{
    // The same transaction is ignored while its check runs. A failed one has left this list by
    // then, so its retry gets through.
    if (std::find(_unprocessedTransactions.begin(), _unprocessedTransactions.end(), transaction) !=
        _unprocessedTransactions.end())
        return;
    _unprocessedTransactions.push_back(transaction);
    RunBankTransaction(this, std::move(transaction), _cancellationTokenSource.Token()).Forget();
}

// Static, with its arguments by value: they live in the coroutine frame after
// ProcessBankTransaction has returned, and the token can be read without touching self.
Task<> CashierService::RunBankTransaction(CashierService* self, TransactionData transaction, CancellationToken token)
{
    Task<> blocking = self->_d.uiBlocker.BlockAsync(self, std::string(LogChannel));
    co_await blocking;
    if (token.IsCancellationRequested())
        co_return;
    auto polling = RequestTransactionStatus(&self->_d.client, transaction.id, self->Delays(), token);
    const auto polled = co_await polling;
    const RequestResult result = polled.result;
    const auto& answer = polled.response;
    if (token.IsCancellationRequested())
        co_return;
    if (result == RequestResult::Success) {
        self->_d.bankNotifier.EnqueueCurrencyGrantAnimation(transaction, answer);
    } else {
        Vessik::LogError(FormatIndexed("Failed to check transaction, transactionId = {0}, result = {1}",
                                       {transaction.id, ResultText(result)}),
                         LogChannel);
        self->_d.bankNotifier.EnqueueTransactionCheckFailed(transaction);
        // There is no co_await between this and the erase below, so a retry started later does not
        // find the transaction still pending and drop it as a duplicate.
        self->_retryTransactions.push_back(transaction);
    }
    auto& pending = self->_unprocessedTransactions;
    pending.erase(std::remove(pending.begin(), pending.end(), transaction), pending.end());
    // Runs share one blocker under self. With two purchases pending, the first to end leaves the
    // UI blocked for the second.
    if (pending.empty()) {
        Task<> unblocking = self->_d.uiBlocker.UnblockAsync(self);
        co_await unblocking;
    }
}

void CashierService::TakeBalances(const Protocol::CommerceStatusResource* data) const
{
    // Without balances the profile keeps its old values; nothing is computed from the reward.
    if (data == nullptr || data->balances.empty()) {
        Vessik::LogError("Unable to update balance, the answer has no balances", LogChannel);
        return;
    }
    _d.userProfile.UpdateBalance(data);
}

Task<> CashierService::ProcessAdRewards(std::string placementId, std::string auctionId)
{
    return RunAdReward(this, std::move(placementId), std::move(auctionId), _cancellationTokenSource.Token());
}

Task<> CashierService::RunAdReward(CashierService* self, std::string placementId, std::string auctionId,
                                   CancellationToken token)
{
    Task<> blocking = self->_d.uiBlocker.BlockAsync(self, std::string(LogChannel));
    co_await blocking;
    if (token.IsCancellationRequested())
        co_return;
    auto polling = RequestApplovinStatus(&self->_d.client, auctionId, self->Delays(), token);
    const auto polled = co_await polling;
    const RequestResult result = polled.result;
    const auto& answer = polled.response;
    if (token.IsCancellationRequested())
        co_return;
    // Unlike a purchase, a failed ad reward is not kept for a retry. The blocker is removed before
    // the popup is shown.
    if (result != RequestResult::Success) {
        Task<> unblocking = self->_d.uiBlocker.UnblockAsync(self);
        co_await unblocking;
        Vessik::LogError(FormatIndexed("Failed to get ad reward, placementId = {0}, auctionId = {1}, result = {2}",
                                       {placementId, auctionId, ResultText(result)}),
                         LogChannel);
        self->_d.universalPopupHelper.ShowAdErrorPopup();
        co_return;
    }
    const auto& data = answer->data;
    // Success guarantees a response with data, so neither pointer needs a check here.
    self->TakeBalances(data.get());
    self->_d.subscriptionsReceiver.UpdateSubscriptions(data->subscriptions);
    const int coins = Protocol::SkuResourceExtensions::GetCoinsAmount(data->sku.get(), true);
    // The profile already holds the new balance, so the shown value is held back until the trail
    // runs: with 150 coins after a reward of 100, the change of -100 gives 50.
    if (coins > 0)
        self->_d.countersManager.ModifyDisplayValue(CurrencyType::Coins, -coins, self, true);
    Task<> unblocking = self->_d.uiBlocker.UnblockAsync(self);
    co_await unblocking;
    // Without coins the display was not changed, so there is nothing to reset or animate.
    if (token.IsCancellationRequested() || coins <= 0)
        co_return;
    self->_d.countersManager.ResetModifiedDisplayValue(CurrencyType::Coins, self, false);
    self->_d.countersManager.AnimateTrail(CurrencyType::Coins, coins, nullptr, Platform::Vector3{}, true);
}

} // namespace Orvane::Commerce
