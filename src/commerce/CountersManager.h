#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Subscription.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/ICountersManager.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Container;
class Node;
} // namespace Platform

namespace Orvane::Commerce {

class CountersLayout;
class CurrencyCounter;

// The coin counters: one global counter per managed currency on the counters layers above the
// screens, the local counters screens carry, and the managers that drive both.
class CountersManager final : public ICountersManager, public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "CountersManager";

    // The wallet is looked up at initialisation, so that it may itself take the counters in its
    // constructor.
    explicit CountersManager(Platform::Container& container);
    ~CountersManager() override;
    CountersManager(const CountersManager&) = delete;
    CountersManager& operator=(const CountersManager&) = delete;

    void Initialize() override;
    void Dispose() override;

    bool HasCounterManager(CurrencyType currencyType) const override;
    CurrencyCounterManager& GetCounterManager(CurrencyType currencyType) override;
    const CurrenciesSettings& GetCurrenciesSettings() const override { return _currenciesSettings; }

    void UpdateDisplayValue(CurrencyType currencyType, bool animateCounterValue) override;
    void UpdateDisplayValues() override;
    void ModifyDisplayValue(CurrencyType currencyType, int amount, const void* modifierLink,
                            bool updateDisplayValue) override;
    void ResetModifiedDisplayValue(CurrencyType currencyType, const void* modifierLink,
                                   bool updateDisplayValue) override;
    void ResetModifiedDisplayValues(const void* modifierLink, bool updateDisplayValue) override;
    void SubstractDisplayValues(const std::map<CurrencyType, int>& amounts, const void* modifierLink,
                                bool updateDisplayValue) override;
    void RequestGlobalCounter(CurrencyType currencyType, BaseScreen& screen, bool enabled) override;
    void RequestInteractivity(CurrencyType currencyType, BaseScreen& screen,
                              CounterInteractivity interactivity) override;
    void RequestInteractivityForAllCurrencies(BaseScreen& screen, CounterInteractivity interactivity) override;
    void AnimateTrail(CurrencyType currencyType, int amount, std::function<void()> onComplete,
                      Platform::Vector3 startPosition, bool isNeedAnimateSpend) override;
    void AnimateSpend(CurrencyType currencyType) override;

    // The global counter of a currency; null without one.
    CurrencyCounter* GlobalCounter(CurrencyType currencyType) const;

private:
    // The currency's manager, or null with the lookup failure logged.
    CurrencyCounterManager* Find(CurrencyType currencyType);
    void OnFrontLayerVisibilityChanged();
    void OnMainCounterVisibilityChanged();

    Platform::Container& _container;
    CountersLayout& _countersRoot;
    CurrenciesSettings _currenciesSettings;
    std::map<CurrencyType, std::unique_ptr<CurrencyCounterManager>> _managers;
    std::vector<Platform::Node*> _globalCounters;
    std::vector<Platform::Subscription> _subscriptions;
    bool _initialized = false;
};

} // namespace Orvane::Commerce
