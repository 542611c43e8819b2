/*
 * Sends store purchases to a validation service one at a time and acts on each answer. A new
 * purchase is saved in the account's record and put in a queue sorted by next try time; a single
 * background routine takes the front item, posts it, and then hands it to the cashier, closes it
 * or queues it again. The queue, the per-account records and the running flag are shared by these
 * steps, so purchases of several accounts can wait together. Initialize loads the stored purchases
 * and subscribes to the events that restart the routine. Fetching a JWT uses the same request but
 * goes past the queue.
 */
#include "src/commerce/validation/PaymentValidationService.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/commerce/cashier/ICashierService.h"
#include "src/commerce/notifier/IBankNotifier.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/ICurrentUserIdProvider.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/IndexedFormat.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/UiBlocker.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;

namespace {

// How long a validated id is remembered to turn away repeats. Old ids are dropped when an
// account's record is loaded, not while it is in use.
constexpr std::int64_t ValidationMemoryDays = 30;
// A wait longer than this lets the user go on while the transaction waits.
constexpr std::int64_t BlockerReleaseSeconds = 20;

// Leaves out the buyer, which the cashier, the notifier and the comparisons do not take.
TransactionData PlainOf(const StoredTransaction& transaction)
{
    return TransactionData{transaction.id, transaction.paymentData, transaction.productId};
}

// The buyer is not compared, so an entry matches whichever account id it carries.
bool SameTransaction(const StoredTransaction& stored, const TransactionData& transaction)
{
    return PlainOf(stored) == transaction;
}

std::string StatusText(PmtPaymentStatus status)
{
    return std::string(PmtPaymentStatusName(status));
}

} // namespace

PaymentValidationService::PaymentValidationService(Dependencies dependencies) : _d(std::move(dependencies)) { }

PaymentValidationService::~PaymentValidationService() = default;

void PaymentValidationService::Initialize()
{
    // The reported state is not used; the handler asks hasAnyConnection itself.
    _subscriptions.push_back(
        _d.connectionChanged.Subscribe([this](InternetConnectionState) { OnConnectionChanged(); }));
    // The queue stays: what was bought for the previous account is still sent with its buyer.
    _subscriptions.push_back(_d.userProfile.OnUserChanged().Subscribe([this] {
        // Loaded before RunValidation so the new account's purchases are in the queue. If the
        // routine is already running, RunValidation does nothing and the routine finds them at its
        // next look at the front.
        LoadAccountData();
        _isSilent = true;
        RunValidation();
    }));
    // A deleted account's record is gone with it; what is still queued for it finishes in a
    // stand-in record.
    _subscriptions.push_back(
        _d.storage.OnUserDataDeleted().Subscribe([this](int userId) { _dataByUser.erase(userId); }));
    LoadAccountData();
    RunValidation();
    // Act reads this flag when an answer arrives, not when the routine starts. Retries from here
    // on give no notice until ValidateTransactions clears the flag.
    _isSilent = true;
}

void PaymentValidationService::Dispose()
{
    // The handlers go first, so no event asks for a run during the cancel. A routine started after
    // it would get the same cancelled token and end at its first check.
    _subscriptions.clear();
    _cancellationTokenSource.Cancel();
}

void PaymentValidationService::LoadAccountData()
{
    const int userId = _d.currentUser.GetCurrentUserId();
    // Has to be read before DataOf, which adds the account to the map; read after it, the account
    // would look known and its stored purchases would not be queued. Going back to an account
    // already in the map does not queue them twice.
    const bool known = _dataByUser.count(userId) != 0;
    PaymentValidationData* data = DataOf(userId);
    if (known)
        return;
    ClearOldValidations(*data);
    for (StoredTransaction& stored : *data->unproceedTransactions) {
        // A stored entry with id 0 names no buyer. It lies in this account's record, so this
        // account is taken as the buyer.
        if (stored.userId == 0)
            stored.userId = userId;
        // The lowest possible time makes the item due at once and keeps the queue sorted although
        // it goes in at the front. Stored entries A, B, C end up as C, B, A.
        TransactionQueueItem item{stored, 0, DateTime::MinValue()};
        _transactionQueue.insert(_transactionQueue.begin(), std::move(item));
    }
}

// Finds or makes the record of an account. Both lists in it are filled before it is returned, so
// callers use them without a check. The returned pointer is also what the searches over all
// accounts go through.
PaymentValidationData* PaymentValidationService::DataOf(int userId)
{
    if (const auto found = _dataByUser.find(userId); found != _dataByUser.end())
        return found->second;
    PaymentValidationData* data = nullptr;
    // Storage is read for the signed-in account alone. Another id, such as a deleted account with
    // a purchase still queued, gets a record in memory.
    if (userId == _d.currentUser.GetCurrentUserId()) {
        auto stored = _d.storage.GetOrNew<PaymentValidationData>("");
        if (stored)
            data = stored.Record();
        else
            Vessik::LogError("Unable to read the stored transactions, " + stored.Error(), LogChannel);
    }
    if (data == nullptr) {
        // Held by a unique_ptr so that the pointer kept in _dataByUser stays valid when this
        // vector grows. Storage knows nothing of this record, so Save does not write it.
        _unreadableData.push_back(std::make_unique<PaymentValidationData>());
        data = _unreadableData.back().get();
    }
    if (!data->unproceedTransactions)
        data->unproceedTransactions.emplace();
    if (!data->transactionValidationDates)
        data->transactionValidationDates.emplace();
    _dataByUser[userId] = data;
    return data;
}

void PaymentValidationService::ClearOldValidations(PaymentValidationData& data)
{
    // An id answered exactly 30 days ago stays, since just earlier dates are removed.
    const DateTime cutOff = _d.timeManager.UtcNow() - TimeSpan::FromDays(ValidationMemoryDays);
    auto& dates = *data.transactionValidationDates;
    bool removed = false;
    for (auto it = dates.begin(); it != dates.end();) {
        if (it->second < cutOff) {
            // erase returns the next entry, so the iterator moves on by itself in this branch
            // alone.
            it = dates.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Without a removal the stored record is unchanged and needs no write.
    if (removed)
        _d.storage.Save();
}

// Looks through every account in the map, so an id validated for one account is also refused when
// it is offered under another.
bool PaymentValidationService::IsValidated(const std::string& id) const
{
    for (const auto& [userId, data] : _dataByUser)
        if (data->transactionValidationDates->count(id) != 0)
            return true;
    return false;
}

// Goes by id alone, while SameTransaction also compares the payment data and the product.
bool PaymentValidationService::IsStoredOrValidated(const TransactionData& transaction) const
{
    if (IsValidated(transaction.id))
        return true;
    for (const auto& [userId, data] : _dataByUser)
        for (const StoredTransaction& stored : *data->unproceedTransactions)
            if (stored.id == transaction.id)
                return true;
    return false;
}

bool PaymentValidationService::AnythingStored() const
{
    return std::any_of(_dataByUser.begin(), _dataByUser.end(),
                       [](const auto& entry) { return !entry.second->unproceedTransactions->empty(); });
}

// The entry for purchases reported from outside. Purchases already known add nothing, but the ones
// still in the queue are enough to block the screen and run the routine.
void PaymentValidationService::ValidateTransactions(const std::vector<TransactionData>& transactions)
{
    for (const TransactionData& transaction : transactions)
        TryAddTransaction(transaction);
    // A purchase being sent is no longer in the queue. If it is the last one and nothing was
    // added, the call ends here without a blocker.
    if (_transactionQueue.empty())
        return;
    // Blocked before the routine is started, because the routine is what releases it. The owner is
    // this object, the same key that HoldsBlocker asks for.
    _d.uiBlocker.Block(this, std::string(LogChannel));
    _isSilent = false;
    RunValidation();
}

// Returns true just for a purchase that was newly stored and queued. One already validated,
// without a product id or already stored gives false.
bool PaymentValidationService::TryAddTransaction(const TransactionData& transaction)
{
    if (IsValidated(transaction.id))
        return false;
    if (transaction.productId.empty()) {
        Vessik::LogError("Unable to add transaction, sku is empty", LogChannel);
        return false;
    }
    const int userId = _d.currentUser.GetCurrentUserId();
    PaymentValidationData* data = DataOf(userId);
    auto& stored = *data->unproceedTransactions;
    const bool isStored = std::any_of(stored.begin(), stored.end(), [&](const StoredTransaction& entry) {
        return SameTransaction(entry, transaction);
    });
    if (!isStored) {
        StoredTransaction entry{transaction.id, transaction.paymentData, transaction.productId, userId};
        stored.push_back(entry);
        // Saved before it is queued, so the purchase is loaded again at the next start if the app
        // ends before an answer.
        _d.storage.Save();
        AddTransactionToQueue(entry, 0);
        return true;
    }
    const bool queued =
        std::any_of(_transactionQueue.begin(), _transactionQueue.end(),
                    [&](const TransactionQueueItem& item) { return item.transaction.id == transaction.id; });
    // The routine takes an item out of the queue before sending it, so a stored purchase may
    // rightly be missing there while it is in flight.
    const bool inFlight = _currentlyProcessedTransaction && _currentlyProcessedTransaction->id == transaction.id;
    if (!queued && !inFlight)
        Vessik::LogError("Transaction is stored, but it's not in the queue, something went seriously wrong",
                         LogChannel);
    return false;
}

// Past the end of the table the last delay is used again: with count entries, try count + 3 reads
// index count - 1. The time comes from Now(), the clock the routine compares with, not from
// UtcNow(), which dates the validated ids.
DateTime PaymentValidationService::GetNextTryTimeStamp(int tryCount) const
{
    constexpr int count = static_cast<int>(std::size(TriesDelaySeconds));
    const int delay = TriesDelaySeconds[std::clamp(tryCount, 0, count - 1)];
    return _d.timeManager.Now() + TimeSpan::FromSeconds(delay);
}

// Keeps the rule that the front item is the earliest one due, which lets the routine look at
// nothing else. The stable sort leaves items with equal times in the order they came.
void PaymentValidationService::AddTransactionToQueue(const StoredTransaction& transaction, int tryCount)
{
    _transactionQueue.push_back({transaction, tryCount, GetNextTryTimeStamp(tryCount)});
    std::stable_sort(_transactionQueue.begin(), _transactionQueue.end(),
                     [](const TransactionQueueItem& a, const TransactionQueueItem& b) {
                         return a.nextTryTimeStamp < b.nextTryTimeStamp;
                     });
}

// Giving all items the same time keeps the queue sorted without another sort. A waiting routine
// notices at its next look, about a second later at most.
void PaymentValidationService::ResetTimeouts()
{
    for (TransactionQueueItem& item : _transactionQueue)
        item.nextTryTimeStamp = DateTime::MinValue();
}

void PaymentValidationService::RunValidation()
{
    // Both places are checked because a queued item can outlive its account's record. The running
    // flag keeps a second routine from taking items from the same queue.
    if ((!AnythingStored() && _transactionQueue.empty()) || _isValidationRunning)
        return;
    // Set before the start, because the routine clears it itself when it finds the queue empty.
    _isValidationRunning = true;
    ValidationRoutine(this, _cancellationTokenSource.Token()).Forget();
}

bool PaymentValidationService::HoldsBlocker() const
{
    return _d.uiBlocker.IsBlockedBy(this);
}

// Asks first whether the blocker is held, so paths that never took one, such as a silent run, can
// call this too.
void PaymentValidationService::ReleaseBlocker()
{
    if (HoldsBlocker())
        _d.uiBlocker.Unblock(this);
}

// Starts the routine again after OnRequestFailed has stopped it for lack of a connection. The
// queued items keep their next try times.
void PaymentValidationService::OnConnectionChanged()
{
    if (!_d.hasAnyConnection())
        return;
    _isSilent = true;
    RunValidation();
}

// Handles one item per round until the queue is empty, the token is cancelled or a request fails
// without a connection. After each wait the token is checked before self is used, so a cancelled
// routine leaves without touching the service.
Task<> PaymentValidationService::ValidationRoutine(PaymentValidationService* self, CancellationToken token)
{
    while (true) {
        if (token.IsCancellationRequested())
            co_return;
        if (self->_transactionQueue.empty()) {
            self->ReleaseBlocker();
            // Cleared on the way out, so the next RunValidation can start a new routine.
            self->_isValidationRunning = false;
            co_return;
        }
        self->_currentlyProcessedTransaction.reset();
        // A reference into the queue, which may change during an await. It is not used after the
        // delay; the next round reads the front again.
        const TransactionQueueItem& first = self->_transactionQueue.front();
        const DateTime now = self->_d.timeManager.Now();
        if (first.nextTryTimeStamp > now) {
            // A wait of exactly 20 seconds keeps the screen blocked, one of 21 seconds releases
            // it. In a silent run there may be no blocker to release.
            if (self->HoldsBlocker() && first.nextTryTimeStamp - now > TimeSpan::FromSeconds(BlockerReleaseSeconds))
                self->ReleaseBlocker();
            try {
                // Sleeps a second at a time instead of the whole wait, so a purchase added
                // meanwhile or a reset time is noticed soon.
                co_await Platform::Delay(1000, token);
            } catch (const Platform::OperationCanceledException&) {
                co_return;
            }
            continue;
        }
        // Copied before the erase below, which destroys the element that first refers to.
        const TransactionQueueItem item = first;
        // During the send the item is in no queue, but it stays in the account's stored list. The
        // failure and retry paths put it back.
        self->_transactionQueue.erase(self->_transactionQueue.begin());
        self->_currentlyProcessedTransaction = item.transaction;
        std::optional<ValidationAnswer> answer;
        std::optional<std::string> failure;
        try {
            Task<ValidationAnswer> sending = SendValidationRequest(self, item.transaction, token);
            answer = co_await sending;
        } catch (const Platform::OperationCanceledException&) {
            // A cancelled token means the service is ending. A cancellation from anywhere else
            // counts as a failed try and is repeated later.
            if (token.IsCancellationRequested())
                co_return;
            failure = "the request was cancelled";
        } catch (const std::exception& exception) {
            failure = exception.what();
        }
        // An answer that arrives after the cancel is not acted on. The purchase is still stored,
        // so it is not lost.
        if (token.IsCancellationRequested())
            co_return;
        // Treated like a failed request, so the item is tried again. It also ensures that Act
        // finds a status to read.
        if (answer && !answer->record.paymentStatus)
            failure = "the answer has no known payment status";
        if (failure || !answer) {
            bool stop = false;
            self->OnRequestFailed(item, failure.value_or("no answer"), stop);
            if (stop)
                co_return;
            continue;
        }
        self->Act(item, *answer);
    }
}

void PaymentValidationService::OnRequestFailed(const TransactionQueueItem& item, std::string_view reason, bool& stop)
{
    Vessik::LogError(FormatIndexed("Unable to proceed the transaction, exception = {0}", {std::string(reason)}),
                     LogChannel);
    const int tryCount = item.tryCount + 1;
    const TransactionData transaction = PlainOf(item.transaction);
    // Compared with equality because the count grows by one each time: the notice comes once for
    // an item, not at every later try.
    if (tryCount == NotifyUserTryCount)
        _d.bankNotifier.EnqueueTransactionCheckFailed(transaction);
    // Queued again before the connection is checked, so the item is still waiting when the routine
    // stops.
    AddTransactionToQueue(item.transaction, tryCount);
    if (_d.hasAnyConnection())
        return;
    _d.bankNotifier.EnqueueTransactionCheckFailed(transaction);
    ReleaseBlocker();
    // Lets OnConnectionChanged start a new routine. The stop flag then makes this one return
    // instead of going on beside it.
    _isValidationRunning = false;
    _currentlyProcessedTransaction.reset();
    stop = true;
}

// Sorts the status into three outcomes: finalize closes the purchase for good, notice tells the
// user it was refused, again keeps it stored and queues another try. The caller has made sure that
// a status is present.
void PaymentValidationService::Act(const TransactionQueueItem& item, const ValidationAnswer& answer)
{
    const PmtPaymentStatus status = *answer.record.paymentStatus;
    const TransactionData transaction = PlainOf(item.transaction);
    bool finalize = false;
    bool notice = false;
    bool again = false;
    switch (status) {
    case PmtPaymentStatus::ValidationSuccess:
        // Must come before FinalizeTransaction, which records the subscription's id as validated.
        // In the other order HandOff would find that id and credit no subscription at all.
        HandOff(item.transaction, answer.record);
        finalize = true;
        break;
    case PmtPaymentStatus::PaymentNotVerified:
    case PmtPaymentStatus::PaymentCancelled:
    case PmtPaymentStatus::SubscriptionCanceled:
    case PmtPaymentStatus::SubscriptionPendingPurchaseCanceled:
        finalize = true;
        notice = true;
        break;
    case PmtPaymentStatus::SubscriptionPaused:
    case PmtPaymentStatus::SubscriptionOnHold:
    case PmtPaymentStatus::SubscriptionExpired:
        // Closed without a notice, and nothing is handed to the cashier.
        finalize = true;
        break;
    case PmtPaymentStatus::PaymentPending:
    case PmtPaymentStatus::SubscriptionPending:
    case PmtPaymentStatus::SubscriptionBillingRetry:
    case PmtPaymentStatus::PaymentVerifiedBackendFails:
    case PmtPaymentStatus::PvsError:
        // Not a final answer: the purchase stays in the stored list until a later try closes it.
        again = true;
        break;
    }
    if (finalize)
        FinalizeTransaction(item.transaction, answer.record);
    if (notice) {
        Vessik::LogError(
            FormatIndexed("Payment invalid, transaction id = {0}, status = {1}", {transaction.id, StatusText(status)}),
            LogChannel);
        _d.bankNotifier.EnqueueTransactionValidationFailed(transaction, answer.record.error);
    }
    if (again) {
        const int tryCount = item.tryCount + 1;
        AddTransactionToQueue(item.transaction, tryCount);
        // Shown once, at one given try, and not when the run was started by the app itself, for
        // example after a connection change.
        if (tryCount == NotifyUserTryCount && !_isSilent)
            _d.bankNotifier.EnqueueTransactionValidationFailed(transaction, answer.record.error);
    }
}

void PaymentValidationService::HandOff(const StoredTransaction& transaction,
                                       const PmtClientValidationResponseJson& answer)
{
    // The cashier gets this copy, whose id may be replaced by the subscription's. The analytics
    // calls below keep the id the store gave.
    TransactionData handed = PlainOf(transaction);
    if (answer.subscriptionInfo && !answer.subscriptionInfo->transactionId.empty()) {
        // The store may report a subscription again under a new id; its own id was granted once.
        if (IsValidated(answer.subscriptionInfo->transactionId)) {
            Vessik::Log("Subscription validated before, transaction id = " + answer.subscriptionInfo->transactionId,
                        LogChannel);
            // Neither analytics nor the cashier hears of a repeat. Say T1 and T2 both carry
            // subscription S: T1 is credited as S, then T2 finds S validated and stops here. Act
            // still finalizes T2, so it is not sent again.
            return;
        }
        handed.id = answer.subscriptionInfo->transactionId;
    }
    // Without a products config the event is still sent, with a price of 0.
    const double price = _d.productsConfig ? _d.productsConfig->GetProductPrice(transaction.productId) : 0.0;
    _d.analytics.SendEvent("purchase_money_spent", "sku", transaction.productId, "transaction_id", transaction.id,
                           "revenue_in_usd", price);
    _d.analytics.SendAnalyticsForUAPurchase(transaction.productId, false);
    if (_d.sendAfPurchaseEvent)
        _d.sendAfPurchaseEvent(PlainOf(transaction));
    _d.cashier.ProcessBankTransaction(std::move(handed));
}

void PaymentValidationService::FinalizeTransaction(const StoredTransaction& transaction,
                                                   const PmtClientValidationResponseJson& answer)
{
    // The buyer's record, which need not be that of the signed-in account.
    PaymentValidationData* data = DataOf(transaction.userId);
    // UTC, because ClearOldValidations compares these dates with UtcNow().
    const DateTime now = _d.timeManager.UtcNow();
    // Both ids: the store's is the one it reports again, the subscription's the one credited.
    (*data->transactionValidationDates)[transaction.id] = now;
    if (answer.subscriptionInfo && !answer.subscriptionInfo->transactionId.empty())
        (*data->transactionValidationDates)[answer.subscriptionInfo->transactionId] = now;
    auto& stored = *data->unproceedTransactions;
    stored.erase(
        std::remove_if(stored.begin(), stored.end(),
                       [&](const StoredTransaction& entry) { return SameTransaction(entry, PlainOf(transaction)); }),
        stored.end());
    // One save after both changes, so the date and the removal are written together.
    _d.storage.Save();
}

// The user id sent is the buyer's from the stored purchase. The ids of the device and app go into
// two JSON fields, built anew for each try.
std::vector<Platform::HttpFormPart> PaymentValidationService::BuildForm(const StoredTransaction& transaction) const
{
    const std::string appsflyerId = _d.client.appsflyerId ? _d.client.appsflyerId() : std::string();
    std::string advertisingId;
    const bool hasAdvertisingId = _d.client.advertisingId.TryGetAdvertisingId(advertisingId);
    nlohmann::ordered_json payload{{"appsflyer_id", appsflyerId}};
    // Without an advertising id the key is left out of both objects, while an unknown app language
    // is sent as null.
    if (hasAdvertisingId)
        payload["advertising_id"] = advertisingId;
    const std::optional<std::string> appLanguage =
        _d.client.appLanguage ? _d.client.appLanguage() : std::optional<std::string>();
    nlohmann::ordered_json meta{{"system_language", _d.client.systemLanguage},
                                {"app_language", appLanguage ? nlohmann::ordered_json(*appLanguage) : nullptr},
                                {"app_version", _d.client.appVersion},
                                {"platform", "Android"},
                                {"appsflyer_id", appsflyerId}};
    if (hasAdvertisingId)
        meta["advertising_id"] = advertisingId;
    using Platform::HttpFormPart;
    // dump throws on text that is not valid UTF-8 by default; the replace handler puts a
    // replacement character there, so an odd language or id string cannot stop a purchase from
    // being sent.
    return {
        HttpFormPart::Field("transactionId", transaction.id),
        HttpFormPart::Field("paymentData", transaction.paymentData),
        HttpFormPart::Field("productId", transaction.productId),
        HttpFormPart::Field("userId", std::to_string(transaction.userId)),
        HttpFormPart::Field("clientPayload", payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
        HttpFormPart::Field("clientMeta", meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))};
}

// The transaction is taken by value, so the coroutine keeps its own copy across the await. Each
// kind of failure leaves as an exception, which the routine turns into another try.
Task<PaymentValidationService::ValidationAnswer>
PaymentValidationService::SendValidationRequest(PaymentValidationService* self, StoredTransaction transaction,
                                                CancellationToken token)
{
    Platform::HttpRequest request;
    request.method = "POST";
    request.url = self->_d.pvsUrl + "/pmt/" + self->_d.projectId + "/validate";
    request.formParts = self->BuildForm(transaction);
    request.connectTimeout = Timeout;
    request.requestTimeout = Timeout;
    Task<Platform::HttpResponse> sending = self->_d.transport(std::move(request), token);
    const Platform::HttpResponse response = co_await sending;
    if (token.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    // The code -1 marks that no HTTP answer came at all, as opposed to an error status from the
    // service.
    if (!response.HasResponse())
        throw Network::NetworkException(-1, response.error.empty() ? std::nullopt
                                                                   : std::optional<std::string>(response.error));
    if (!response.IsSuccessStatus())
        throw Network::NetworkException(static_cast<int>(response.status), response.BodyText());
    ValidationAnswer answer;
    answer.record = Json::JsonMapper::FromJson<PmtClientValidationResponseJson>(response.BodyText());
    // Kept beside the record because FetchJwt reads the token from a header, not from the body.
    answer.headers = response.headers;
    co_return answer;
}

Task<std::pair<PaymentValidationService::JwtTokenFetchResult, std::optional<std::string>>>
PaymentValidationService::TryFetchJwtTokenForTransaction(TransactionData transaction, CancellationToken token)
{
    return FetchJwt(this, std::move(transaction), std::move(token));
}

// Nothing is stored, queued, finalized or credited here. Exceptions from the request are not
// caught, so they reach whoever awaits the task.
Task<std::pair<PaymentValidationService::JwtTokenFetchResult, std::optional<std::string>>>
PaymentValidationService::FetchJwt(PaymentValidationService* self, TransactionData transaction, CancellationToken token)
{
    using Result = std::pair<JwtTokenFetchResult, std::optional<std::string>>;
    if (transaction.productId.empty()) {
        Vessik::LogError("Unable to add transaction, sku is empty", LogChannel);
        co_return Result{JwtTokenFetchResult::Failed, std::nullopt};
    }
    // The purchase has no stored buyer on this path, so the signed-in account is named.
    const StoredTransaction stored{transaction.id, transaction.paymentData, transaction.productId,
                                   self->_d.currentUser.GetCurrentUserId()};
    Task<ValidationAnswer> sending = SendValidationRequest(self, stored, token);
    const ValidationAnswer answer = co_await sending;
    if (!answer.record.subscriptionInfo) {
        Vessik::LogError("Transaction is invalid, subscriptionInfo is null, transactionId = " + transaction.id,
                         LogChannel);
        co_return Result{JwtTokenFetchResult::Failed, std::nullopt};
    }
    if (!answer.record.subscriptionInfo->isActive) {
        Vessik::LogError(
            "Unable to proceed, subscription is not active, but there are transaction with subscription from store",
            LogChannel);
        co_return Result{JwtTokenFetchResult::Failed, std::nullopt};
    }
    // The first header value is taken. Without one the subscription is still active, so the result
    // is TokenNotRequired and not Failed.
    const std::vector<std::string> tokens = answer.headers.GetAll("pvs_jwt");
    if (!tokens.empty())
        co_return Result{JwtTokenFetchResult::TokenReceived, tokens.front()};
    co_return Result{JwtTokenFetchResult::TokenNotRequired, std::nullopt};
}

} // namespace Orvane::Commerce
