#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/commerce/CurrencyType.h"

namespace Platform {
class Text;
} // namespace Platform

namespace Orvane::Commerce {

class CurrencyCounterManager;
class ICountersManager;

// A plain text that shows the number of its currency's counters.
class CurrencyCountText : public Platform::Component {
public:
    void SetCurrencyType(CurrencyType currencyType) { _currencyType = currencyType; }
    // The text component of its own object unless another is given.
    void SetText(Platform::Text* text) { _text = text; }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();

    CurrencyType _currencyType = CurrencyType::Coins;
    Platform::Text* _text = nullptr;
    ICountersManager* _countersManager = nullptr;
    CurrencyCounterManager* _manager = nullptr;
    Platform::Subscription _displayValueChanged;
};

} // namespace Orvane::Commerce
