#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "src/commerce/ICountersManager.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/commerce/ISubscriptionManager.h"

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
        const auto it = amounts.find(currencyType);
        return it == amounts.end() ? 0 : it->second;
    }
    bool IsNeedShowRunOutOrLogIn(CurrencyType currencyType, int spendAmount, bool isAvailableWithPremium,
                                 bool isNeedAnimatedSpend, PurchasedItemType purchasedItemType) override
    {
        gateCalls.push_back(
            {currencyType, spendAmount, isAvailableWithPremium, isNeedAnimatedSpend, purchasedItemType});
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

// Records what the counters were asked to show.
class CountersManagerDouble final : public ICountersManager {
public:
    void UpdateDisplayValue(CurrencyType currencyType, bool animateCounterValue) override
    {
        updates.emplace_back(currencyType, animateCounterValue);
    }
    void AnimateSpend(CurrencyType currencyType) override { spends.push_back(currencyType); }

    std::vector<std::pair<CurrencyType, bool>> updates;
    std::vector<CurrencyType> spends;
};

// Subscriptions held by type and SKU as a test sets them; `Change` raises the event.
class SubscriptionManagerDouble final : public ISubscriptionManager {
public:
    Platform::Event<>& OnSubscriptionsChanged() override { return _changed; }
    std::shared_ptr<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>
    GetActiveSubscriptions() const override
    {
        return list;
    }
    bool HasSubscriptionBySku(std::string_view sku) override
    {
        if (!list)
            return false;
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
    // Replaces the list with one active subscription of the type (none for an empty type) and
    // tells the subscribers.
    void Change(const std::string& type)
    {
        auto next = std::make_shared<std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>();
        if (!type.empty()) {
            auto subscription = std::make_shared<Protocol::SubscriptionResource>();
            subscription->id = 1;
            subscription->type = type;
            subscription->skuName = type + ".monthly";
            subscription->isActive = true;
            next->push_back(std::move(subscription));
        }
        list = std::move(next);
        _changed.Invoke();
    }

    std::shared_ptr<std::vector<std::shared_ptr<Protocol::SubscriptionResource>>> list;
    std::vector<std::pair<std::string, std::optional<std::string>>> purchases;

private:
    Platform::Event<> _changed;
};

} // namespace Orvane::Commerce::Testing
