#pragma once

#include "platform/scene/Vector3.h"
#include "src/commerce/CounterInteractivity.h"
#include "src/commerce/CurrencyType.h"

#include <functional>
#include <map>

namespace Orvane {
class BaseScreen;
} // namespace Orvane

namespace Orvane::Commerce {

class CurrenciesSettings;
class CurrencyCounterManager;

// The coin counters on screen, as the wallet, the unlocks, the store and the screens drive them.
// A modifier link is any object that owns a display modification (the cashier, a notifier).
class ICountersManager {
public:
    virtual ~ICountersManager() = default;

    // False before initialisation and for a currency without counters (ad-pass tokens).
    virtual bool HasCounterManager(CurrencyType currencyType) const = 0;
    // Throws std::out_of_range for a currency without counters.
    virtual CurrencyCounterManager& GetCounterManager(CurrencyType currencyType) = 0;
    virtual const CurrenciesSettings& GetCurrenciesSettings() const = 0;

    // Shows the currency's current figure, counting up or down to it when animated.
    virtual void UpdateDisplayValue(CurrencyType currencyType, bool animateCounterValue) = 0;
    virtual void UpdateDisplayValues() = 0;
    // Keeps the counter `amount` away from the balance until the owner resets it.
    virtual void ModifyDisplayValue(CurrencyType currencyType, int amount, const void* modifierLink,
                                    bool updateDisplayValue) = 0;
    virtual void ResetModifiedDisplayValue(CurrencyType currencyType, const void* modifierLink,
                                           bool updateDisplayValue) = 0;
    virtual void ResetModifiedDisplayValues(const void* modifierLink, bool updateDisplayValue) = 0;
    virtual void SubstractDisplayValues(const std::map<CurrencyType, int>& amounts, const void* modifierLink,
                                        bool updateDisplayValue) = 0;

    virtual void RequestGlobalCounter(CurrencyType currencyType, BaseScreen& screen, bool enabled) = 0;
    virtual void RequestInteractivity(CurrencyType currencyType, BaseScreen& screen,
                                      CounterInteractivity interactivity) = 0;
    virtual void RequestInteractivityForAllCurrencies(BaseScreen& screen, CounterInteractivity interactivity) = 0;

    // Coins fly from `startPosition` (the zero vector: the default start point) to the main
    // counter, which then counts up; `onComplete` once both are done. With isNeedAnimateSpend
    // the credited amount counts up on a panel as well.
    virtual void AnimateTrail(CurrencyType currencyType, int amount, std::function<void()> onComplete,
                              Platform::Vector3 startPosition, bool isNeedAnimateSpend) = 0;
    // The main counter comes to the front while the spent amount counts down.
    virtual void AnimateSpend(CurrencyType currencyType) = 0;
};

} // namespace Orvane::Commerce
