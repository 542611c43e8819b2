/*
 * Shows a currency's whole amount on its counters, at once or by counting up or down to it.
 * Callers and the trail's start signal both come in through UpdateDisplayValue, which takes its
 * goal from Target and writes through SetIntegerDisplayValue.
 */
#pragma once

#include "src/commerce/CurrencyCounterManager.h"

namespace Orvane::Commerce {

class ICurrenciesManager;

// A counter manager whose number is a whole amount: the balance plus every pending
// modification.
class IntegerCurrencyCounterManager final : public CurrencyCounterManager {
public:
    IntegerCurrencyCounterManager(CurrencyType currencyType, CurrencyCounter& mainCounter, TrailType trailType,
                                  Platform::Container& container);
    ~IntegerCurrencyCounterManager() override;

    CurrencyType GetCurrencyType() const override { return _currencyType; }
    std::string LogChannel() const override;
    void UpdateDisplayValue(bool animateCounterValue, std::function<void()> onCompleted) override;
    void Inject(Platform::Container& container) override;

    int IntegerDisplayValue() const { return _integerDisplayValue; }
    void SetIntegerDisplayValue(int value);
    bool DisplayValueAnimationInProgress() const { return _displayValueAnimationInProgress; }
    // The number the counters head for.
    int Target() const;

private:
    CurrencyType _currencyType;
    // Null until Inject; Target then works with a balance of 0.
    ICurrenciesManager* _currenciesManager = nullptr;
    int _integerDisplayValue = 0;
    // Stays set when one count replaces another and is cleared when a count completes.
    bool _displayValueAnimationInProgress = false;
    Platform::Subscription _animationStart;
};

} // namespace Orvane::Commerce
