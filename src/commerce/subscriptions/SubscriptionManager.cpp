/*
 * Keeps the account's subscriptions as last reported by the backend and answers whether one is
 * held by sku or by type. Answers arrive through OnResponse, and Take sorts them, compares them
 * with the current list and, on a change, rebuilds both lookup maps before telling listeners.
 * Initialize must run first, since it creates the request wrapper and the event subscriptions. Two
 * flags steer the sending: _sending is up only during the Refresh call itself, _sendInFlight until
 * an answer comes. An expired but still active record triggers a new request when it is queried.
 */
#include "src/commerce/subscriptions/SubscriptionManager.h"

#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/core/util/IndexedFormat.h"

#include "platform/runtime/ListPool.h"

#include <algorithm>
#include <utility>

namespace Orvane::Commerce {

using Platform::Task;
using Protocol::SubscriptionResource;

namespace {

using TypeList = std::vector<std::shared_ptr<SubscriptionResource>>;

// The last millisecond the app's dates can hold; later times are no expiry at all.
constexpr std::int64_t MaxUnixMilliseconds = 253'402'300'799'999;

Task<> Discard(Task<bool> task)
{
    co_await task;
}

} // namespace

SubscriptionManager::SubscriptionManager(Dependencies dependencies) : _d(std::move(dependencies)) { }

void SubscriptionManager::Initialize()
{
    _eventSubscriptions.push_back(_d.userChanged.Subscribe([this] { OnUserChanged(); }));
    _getSubscriptionsListRequestWrapper =
        std::make_unique<Protocol::RequestWrapper<Protocol::GetSubscriptionsListResponse>>(
            std::make_shared<Protocol::GetSubscriptionsListRequest>(), _d.gameClient);
    // Raised before subscribing, so that an answer delivered during Subscribe can clear it. The
    // other way round the flag could stay up and hold back later refreshes.
    _sendInFlight = true;
    _eventSubscriptions.push_back(_getSubscriptionsListRequestWrapper->OnResponseOrNull().Subscribe(
        [this](const std::shared_ptr<Protocol::GetSubscriptionsListResponse>& response) { OnResponse(response); }));
    _eventSubscriptions.push_back(_d.subscriptionRequired.Subscribe([this] { ValidateSubscriptions(); }));
}

void SubscriptionManager::OnResponse(const std::shared_ptr<Protocol::GetSubscriptionsListResponse>& response)
{
    // The wrapper's own report before each send is not the end of a send.
    if (_sending)
        return;
    _sendInFlight = false;
    if (!response)
        return;
    // Taken out before the update, because listeners told of the change may ask for another
    // refresh and must get a new source, not the one about to finish. The reset is needed as a
    // moved-from optional still counts as set.
    auto pending = std::move(_refreshCompletionSource);
    _refreshCompletionSource.reset();
    try {
        UpdateSubscriptions(response->data);
    } catch (...) {
        if (pending)
            pending->TrySetResult(true);
        throw;
    }
    // Set after the update, so whoever waited finds the new list in place. When the update throws,
    // the handler above still releases them before passing the exception on.
    if (pending)
        pending->TrySetResult(true);
}

void SubscriptionManager::OnUserChanged()
{
    // A send on its way asks for the previous account: the new one needs its own.
    SendAgain();
}

// Raises _sending around Refresh so that OnResponse ignores what the wrapper reports from inside
// that call. Sends even with a request in flight; callers that must not replace one check
// _sendInFlight themselves.
void SubscriptionManager::SendAgain()
{
    if (!_getSubscriptionsListRequestWrapper)
        return;
    _sending = true;
    _sendInFlight = true;
    _getSubscriptionsListRequestWrapper->Refresh();
    _sending = false;
}

void SubscriptionManager::UpdateSubscriptions(const Protocol::ValueList<SubscriptionResource>& subscriptions)
{
    auto list = std::make_shared<SubscriptionList>();
    // A missing list is taken as an empty one, so it clears the subscriptions held so far.
    if (subscriptions) {
        list->reserve(subscriptions->size());
        for (const SubscriptionResource& subscription : *subscriptions)
            list->push_back(std::make_shared<SubscriptionResource>(subscription));
    }
    Take(std::move(list));
}

// Sorting by id makes the comparison independent of the order in the answer: ids 7, 3 match a held
// 3, 7 if the records are equal, and no event is raised. The first answer counts as a change even
// when empty, because _subscriptions is still null then.
void SubscriptionManager::Take(std::shared_ptr<SubscriptionList> list)
{
    std::stable_sort(list->begin(), list->end(),
                     [](const auto& left, const auto& right) { return left->id < right->id; });
    if (IsSubscriptionsEquals(list.get(), _subscriptions.get()))
        return;
    _subscriptions = std::move(list);
    ConstructDictionaries();
    _onSubscriptionsChanged.Invoke();
}

bool SubscriptionManager::IsSubscriptionsEquals(const SubscriptionList* left, const SubscriptionList* right)
{
    if (left == right)
        return true;
    if (left == nullptr || right == nullptr || left->size() != right->size())
        return false;
    for (std::size_t i = 0; i < left->size(); ++i)
        if (!(*(*left)[i] == *(*right)[i]))
            return false;
    return true;
}

void SubscriptionManager::ConstructDictionaries()
{
    if (!_subscriptionsByType)
        _subscriptionsByType.emplace();
    // The lists go back to the pool before clear() destroys the map entries that hold them.
    for (auto& [type, records] : *_subscriptionsByType)
        Platform::ListPool<std::shared_ptr<SubscriptionResource>>::Release(records);
    _subscriptionsByType->clear();
    for (const auto& subscription : *_subscriptions) {
        auto it = _subscriptionsByType->find(subscription->type);
        if (it == _subscriptionsByType->end())
            it = _subscriptionsByType
                     ->emplace(subscription->type, Platform::ListPool<std::shared_ptr<SubscriptionResource>>::Get())
                     .first;
        it->second.push_back(subscription);
    }

    if (!_subscriptionsBySku)
        _subscriptionsBySku.emplace();
    _subscriptionsBySku->clear();
    // emplace keeps the entry already there, so of two records with one sku the lower id wins, as
    // the list is sorted by id.
    for (const auto& subscription : *_subscriptions)
        if (!_subscriptionsBySku->emplace(subscription->skuName, subscription).second)
            Vessik::LogError("Duplicate subscription sku, sku = " + subscription->skuName, LogChannel);
}

// The backend's isActive decides first, then the expiry against the current UTC time. A record
// counts as expired from the exact moment of expiresAt on, since the comparison is strict.
SubscriptionManager::SubscriptionStatus
SubscriptionManager::GetSubscriptionStatus(const SubscriptionResource& subscription) const
{
    if (!subscription.isActive)
        return SubscriptionStatus::NotActive;
    if (!subscription.expiresAt) {
        Vessik::LogError("GetSubscriptionStatus check failed, subscription isActive while expiresAt is null",
                         LogChannel);
        return SubscriptionStatus::NotActive;
    }
    // A time the calendar cannot hold is a broken record, not a subscription for ever.
    if (*subscription.expiresAt < 0 || *subscription.expiresAt > MaxUnixMilliseconds) {
        Vessik::LogError("GetSubscriptionStatus check failed, expiresAt is out of range, expiresAt = " +
                             std::to_string(*subscription.expiresAt),
                         LogChannel);
        return SubscriptionStatus::NotActive;
    }
    const DateTime expiresAt = DateExtensions::UnixMillisecondsToUtcDateTime(*subscription.expiresAt);
    return _d.timeManager.UtcNow() < expiresAt ? SubscriptionStatus::Active : SubscriptionStatus::ActiveButExpired;
}

bool SubscriptionManager::HasSubscriptionBySku(std::string_view sku)
{
    if (!_subscriptionsBySku)
        return false;
    const auto it = _subscriptionsBySku->find(sku);
    if (it == _subscriptionsBySku->end())
        return false;
    return IsHeld(*it->second);
}

bool SubscriptionManager::HasSubscriptionByType(std::string_view type)
{
    if (!_subscriptionsByType)
        return false;
    const auto it = _subscriptionsByType->find(type);
    if (it == _subscriptionsByType->end())
        return false;
    for (const auto& subscription : it->second)
        if (IsHeld(*subscription))
            return true;
    return false;
}

// An expired record that the backend still marks active counts as held while a refresh asks for
// its renewal, so access does not drop in between. The refresh cannot rebuild the maps under a
// caller's loop, because OnResponse ignores reports made during the send.
bool SubscriptionManager::IsHeld(const Protocol::SubscriptionResource& subscription)
{
    switch (GetSubscriptionStatus(subscription)) {
    case SubscriptionStatus::NotActive:
        return false;
    case SubscriptionStatus::Active:
        return true;
    case SubscriptionStatus::ActiveButExpired:
        RefreshSubscriptions();
        return true;
    }
    return false;
}

// Gives null while the bank is not ready, for an unknown sku and for a product without a
// subscription period.
const Platform::Sdk::BillingProduct* SubscriptionManager::GetProductSubscriptionInfo(const std::string& sku) const
{
    if (!_d.bank.isReady || !_d.bank.isReady() || !_d.bank.getBillingProduct)
        return nullptr;
    const Platform::Sdk::BillingProduct* product = _d.bank.getBillingProduct(sku);
    if (product == nullptr || product->subscriptionPeriodUnit.empty())
        return nullptr;
    return product;
}

// Does nothing while the bank is not ready; a missing offer is passed on as an empty string.
void SubscriptionManager::PurchaseProduct(const std::string& sku, const std::optional<std::string>& offer)
{
    if (!_d.bank.isReady || !_d.bank.isReady() || !_d.bank.purchase)
        return;
    _d.bank.purchase(sku, offer.value_or(std::string()));
}

void SubscriptionManager::RefreshSubscriptions()
{
    // Sending again while a send is on its way would drop that one's answer; a back end slower
    // than the per-second expiry check would then never be heard.
    if (_refreshCompletionSource || _sendInFlight)
        return;
    SendAgain();
}

// Callers share one pending task until an answer completes it. A request already in flight is
// joined, not repeated, so its answer completes the task too.
Task<bool> SubscriptionManager::RefreshSubscriptionsAsync()
{
    if (_refreshCompletionSource)
        return _refreshCompletionSource->GetTask();
    _refreshCompletionSource.emplace();
    Task<bool> pending = _refreshCompletionSource->GetTask();
    if (!_sendInFlight)
        SendAgain();
    return pending;
}

// Waits only for a refresh started by RefreshSubscriptionsAsync; a plain RefreshSubscriptions
// creates no source to wait on.
Task<> SubscriptionManager::WaitForRefreshInProgressAsync()
{
    if (!_refreshCompletionSource)
        return Task<>::CompletedTask();
    return Discard(_refreshCompletionSource->GetTask());
}

void SubscriptionManager::ValidateSubscriptions()
{
    // A map that exists also means that _subscriptions is set, since Take assigns the list before
    // building the maps; the loop below relies on that.
    if (_refreshCompletionSource || !_subscriptionsByType || _subscriptionsByType->empty())
        return;
    for (const auto& subscription : *_subscriptions)
        if (GetSubscriptionStatus(*subscription) == SubscriptionStatus::ActiveButExpired) {
            RefreshSubscriptions();
            return;
        }
}

Task<bool> SubscriptionManager::EnsureSubscriptionActiveByTypeAsync(std::string type)
{
    return Ensure(this, std::move(type));
}

// Returns true at once for an active record and refreshes only if none is active and at least one
// has expired. After the refresh an expired record no longer counts, unlike in IsHeld, and is
// logged.
Task<bool> SubscriptionManager::Ensure(SubscriptionManager* self, std::string type)
{
    if (!self->_subscriptionsByType)
        co_return false;
    auto it = self->_subscriptionsByType->find(type);
    if (it == self->_subscriptionsByType->end())
        co_return false;
    bool anyExpired = false;
    for (const auto& subscription : it->second) {
        const SubscriptionStatus status = self->GetSubscriptionStatus(*subscription);
        if (status == SubscriptionStatus::Active)
            co_return true;
        anyExpired = anyExpired || status == SubscriptionStatus::ActiveButExpired;
    }
    if (!anyExpired)
        co_return false;
    Task<bool> refreshing = self->RefreshSubscriptionsAsync();
    co_await refreshing;
    // Looked up again because the refresh may have rebuilt the map, which leaves the earlier
    // iterator invalid.
    it = self->_subscriptionsByType->find(type);
    if (it == self->_subscriptionsByType->end())
        co_return false;
    for (const auto& subscription : it->second) {
        const SubscriptionStatus status = self->GetSubscriptionStatus(*subscription);
        if (status == SubscriptionStatus::Active)
            co_return true;
        if (status == SubscriptionStatus::ActiveButExpired)
            Vessik::LogError(FormatIndexed("Subscription is active but expired even after refresh, id = {0}, "
                                           "transactionId = {1}",
                                           {std::to_string(subscription->id),
                                            subscription->pvsData ? subscription->pvsData->transactionId : ""}),
                             LogChannel);
    }
    co_return false;
}

void SubscriptionManager::OpenNativeSubscriptionScreen()
{
    if (_d.openUrl)
        _d.openUrl(_d.storeWebAddress + "/store/account/subscriptions?package=" + _d.packageId);
}

} // namespace Orvane::Commerce
