/*
 * Gives tests in-memory versions of the wallet, the on-screen counters, the subscription state and
 * the receiver of subscription lists. Calls are appended to public vectors, and answers come from
 * public fields that the test writes directly. Writing a field raises no event: the wallet's
 * events fire when a test invokes them through their accessors, and the subscription event fires
 * from `Change`. Tasks are returned already complete, so nothing here waits on a clock or a loop.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/ISubscriptionsReceiver.h"

namespace Orvane::Commerce::Testing {

// A wallet whose balances and gate answer a test sets; every gate call is recorded.
class CurrenciesManagerDouble final : public ICurrenciesManager {
public:
    struct GateCall {
        CurrencyType currency;
        int amount;
        bool isAvailableWithPremium;
        bool isNeedAnimatedSpend;
        PurchasedItemType itemType;
    };

    int GetAmount(CurrencyType currencyType) const override
    {
        // Looks the currency up without inserting it; one the test never set reads as 0.
        const auto it = amounts.find(currencyType);
        return it == amounts.end() ? 0 : it->second;
    }
    bool IsNeedShowRunOutOrLogIn(CurrencyType currencyType, int spendAmount, bool isAvailableWithPremium,
                                 bool isNeedAnimatedSpend, PurchasedItemType purchasedItemType) override
    {
        // Stored before the answer is chosen, so refused spends are recorded as well as passed
        // ones.
        gateCalls.push_back(
            {currencyType, spendAmount, isAvailableWithPremium, isNeedAnimatedSpend, purchasedItemType});
        // A set answer wins over the balance, whether it is true or false. Without one, 50 coins
        // pass a spend of 50 and refuse a spend of 51.
        if (gateAnswer)
            return *gateAnswer;
        return GetAmount(currencyType) >= spendAmount;
    }
    Platform::Event<CurrencyType>& OnCurrencyAmountChanged() override { return _amountChanged; }
    Platform::Event<CurrencyType, int>& OnSpendCurrency() override { return _spend; }

    std::map<CurrencyType, int> amounts;
    // Unset: the gate passes when the amount covers the spend.
    std::optional<bool> gateAnswer;
    std::vector<GateCall> gateCalls;

private:
    Platform::Event<CurrencyType> _amountChanged;
    Platform::Event<CurrencyType, int> _spend;
};

// Records what the counters were asked to show; it has no counter managers.
class CountersManagerDouble final : public ICountersManager {
public:
    struct Modification {
        CurrencyType currency;
        int amount;
        // Identifies who made the change. The double keeps the address for comparison and never
        // dereferences it.
        const void* owner;
        bool update;
    };
    struct Trail {
        CurrencyType currency;
        int amount;
        // Kept, not run: the trail stays unfinished until the test calls this itself, which lets
        // it check the state in between.
        std::function<void()> onComplete;
        Platform::Vector3 start;
        bool isNeedAnimateSpend;
    };

    bool HasCounterManager(CurrencyType) const override { return false; }
    CurrencyCounterManager& GetCounterManager(CurrencyType) override
    {
        // Agrees with `HasCounterManager`, which answers false for every currency. Code that skips
        // that question fails here with an exception instead of getting a reference to nothing.
        throw std::out_of_range("the counters double has no counter managers");
    }
    const CurrenciesSettings& GetCurrenciesSettings() const override { return settings; }

    void UpdateDisplayValue(CurrencyType currencyType, bool animateCounterValue) override
    {
        updates.emplace_back(currencyType, animateCounterValue);
    }
    void UpdateDisplayValues() override { ++allUpdates; }
    void ModifyDisplayValue(CurrencyType currencyType, int amount, const void* modifierLink,
                            bool updateDisplayValue) override
    {
        modifications.push_back({currencyType, amount, modifierLink, updateDisplayValue});
    }
    void ResetModifiedDisplayValue(CurrencyType currencyType, const void* modifierLink,
                                   bool updateDisplayValue) override
    {
        // A reset carries no amount, so the shared record type is filled with 0.
        resets.push_back({currencyType, 0, modifierLink, updateDisplayValue});
    }
    void ResetModifiedDisplayValues(const void* modifierLink, bool updateDisplayValue) override
    {
        // A reset of all currencies is one entry under Coins, not one per currency. In `resets` it
        // looks the same as a reset of Coins alone.
        resets.push_back({CurrencyType::Coins, 0, modifierLink, updateDisplayValue});
    }
    void SubstractDisplayValues(const std::map<CurrencyType, int>& amounts, const void* modifierLink,
                                bool updateDisplayValue) override
    {
        // Recorded as negative entries in `modifications`, in the map's key order: an amount of 30
        // becomes -30. An empty map records nothing.
        for (const auto& [currency, amount] : amounts)
            ModifyDisplayValue(currency, -amount, modifierLink, updateDisplayValue);
    }
    void RequestGlobalCounter(CurrencyType currencyType, BaseScreen& screen, bool enabled) override
    {
        // The screen's address is stored, so an entry may be dereferenced only while that screen
        // is alive.
        globalRequests.emplace_back(currencyType, &screen, enabled);
    }
    void RequestInteractivity(CurrencyType currencyType, BaseScreen& screen,
                              CounterInteractivity interactivity) override
    {
        interactivityRequests.emplace_back(currencyType, &screen, interactivity);
    }
    void RequestInteractivityForAllCurrencies(BaseScreen& screen, CounterInteractivity interactivity) override
    {
        // One entry under Coins represents the request for all currencies; a test should expect
        // one entry, not one for each.
        RequestInteractivity(CurrencyType::Coins, screen, interactivity);
    }
    void AnimateTrail(CurrencyType currencyType, int amount, std::function<void()> onComplete,
                      Platform::Vector3 startPosition, bool isNeedAnimateSpend) override
    {
        trails.push_back({currencyType, amount, std::move(onComplete), startPosition, isNeedAnimateSpend});
    }
    void AnimateSpend(CurrencyType currencyType) override { spends.push_back(currencyType); }

    CurrenciesSettings settings;
    std::vector<std::pair<CurrencyType, bool>> updates;
    int allUpdates = 0;
    std::vector<Modification> modifications;
    std::vector<Modification> resets;
    std::vector<std::tuple<CurrencyType, BaseScreen*, bool>> globalRequests;
    std::vector<std::tuple<CurrencyType, BaseScreen*, CounterInteractivity>> interactivityRequests;
    std::vector<Trail> trails;
    std::vector<CurrencyType> spends;
};

// Subscriptions held by type and SKU as a test sets them; `Change` raises the event.
class SubscriptionManagerDouble final : public ISubscriptionManager {
public:
    Platform::Event<>& OnSubscriptionsChanged() override { return _changed; }
    std::shared_ptr<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>
    GetActiveSubscriptions() const override
    {
        // Hands out the shared list as it is, with no filter on `isActive`. It is null until the
        // test assigns `list` or calls `Change`.
        return list;
    }
    bool HasSubscriptionBySku(std::string_view sku) override
    {
        if (!list)
            return false;
        // Null entries and inactive subscriptions are passed over, so an expired one with the
        // right SKU does not count.
        for (const auto& subscription : *list)
            if (subscription && subscription->isActive && subscription->skuName == sku)
                return true;
        return false;
    }
    bool HasSubscriptionByType(std::string_view type) override
    {
        if (!list)
            return false;
        for (const auto& subscription : *list)
            if (subscription && subscription->isActive && subscription->type == type)
                return true;
        return false;
    }
    void PurchaseProduct(const std::string& sku, const std::optional<std::string>& offer) override
    {
        purchases.emplace_back(sku, offer);
    }
    Platform::Task<bool> EnsureSubscriptionActiveByTypeAsync(std::string type) override
    {
        // Answers from the list as it is at the call, with no refresh, and the task is complete on
        // return.
        return Platform::Task<bool>::FromResult(HasSubscriptionByType(type));
    }
    Platform::Task<> WaitForRefreshInProgressAsync() override { return Platform::Task<>::CompletedTask(); }
    void OpenNativeSubscriptionScreen() override { ++nativeScreenOpens; }
    // Replaces the list with one active subscription of the type (none for an empty type) and
    // tells the subscribers.
    void Change(const std::string& type)
    {
        // Builds a new vector instead of editing the current one, so code still holding the
        // earlier list keeps it unchanged.
        auto next = std::make_shared<std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>();
        if (!type.empty()) {
            auto subscription = std::make_shared<Protocol::SubscriptionResource>();
            subscription->id = 1;
            subscription->type = type;
            // The SKU is derived from the type: "premium" gives "premium.monthly", which is what
            // `HasSubscriptionBySku` then matches.
            subscription->skuName = type + ".monthly";
            subscription->isActive = true;
            next->push_back(std::move(subscription));
        }
        // The list is replaced before the event is raised, so a subscriber that queries the
        // manager from its handler sees the new state.
        list = std::move(next);
        _changed.Invoke();
    }

    std::shared_ptr<std::vector<std::shared_ptr<Protocol::SubscriptionResource>>> list;
    std::vector<std::pair<std::string, std::optional<std::string>>> purchases;
    int nativeScreenOpens = 0;

private:
    Platform::Event<> _changed;
};

// Records every list of subscriptions handed over.
class SubscriptionsReceiverDouble final : public ISubscriptionsReceiver {
public:
    void UpdateSubscriptions(const Protocol::ValueList<Protocol::SubscriptionResource>& subscriptions) override
    {
        received.push_back(subscriptions);
    }
    std::vector<Protocol::ValueList<Protocol::SubscriptionResource>> received;
};

} // namespace Orvane::Commerce::Testing
