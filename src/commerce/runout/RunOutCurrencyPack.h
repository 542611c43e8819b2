/*
 * Declares the coin pack component, the nodes it fills and the state it keeps between setup and
 * purchase. BuildView creates the nodes and attaches the component, Inject and Init then give it
 * services and data, and the private Fill completes it once the bank can answer. The view pointers
 * are plain, while the configs are shared and the two runtime handles end with the pack.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/commerce/store/StoreBadgesTemplatesSettings.h"
#include "src/commerce/store/StoreBank.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/config/records/StoreAdditionalCurrencyConfig.h"
#include "src/core/config/records/StoreItemsConfig.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class Image;
class Node;
class Text;
} // namespace Platform
namespace Orvane::Analytics {
class IAnalyticsController;
}
namespace Orvane::Login {
class ILoginController;
}

namespace Orvane::Commerce {

class ICountersManager;
class StoreBadgesManager;

// A coin pack of the run-out screen: loading until the bank is ready, then the store's price,
// the coins and the configured bonus; a tap buys it.
class RunOutCurrencyPack : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "RunOutCurrencyPack";

    // Parts of the view, filled in by BuildView. Each may be null, and the code that uses a part
    // checks it first.
    struct Elements {
        Platform::Node* loadingState = nullptr;
        Platform::Node* content = nullptr;
        Platform::Image* currencyIcon = nullptr;
        Platform::Text* currencyAmountText = nullptr;
        Platform::Text* currencyAdditionalAmountText = nullptr;
        Platform::Text* priceText = nullptr;
        Platform::Node* badgesContainer = nullptr;
        Platform::Button* button = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void OnDestroy() override;

    // Call after Inject and SetElements. The pack may already be filled on return if the bank is
    // ready.
    void Init(const Store::StoreData& data, const std::string& badgeId, const std::string& analyticsScreenId);
    void Purchase();

    const Store::StoreData& Data() const { return _storeData; }
    // Stays false while waiting and also when the bank has no product for the sku.
    bool IsFilled() const { return _filled; }
    const Elements& GetElements() const { return _elements; }
    void SetElements(const Elements& elements) { _elements = elements; }

    static void BuildView(Platform::Node& root);
    // The bonus part of a pack's coins shown apart; never the whole reward.
    static int AdditionalAmount(const StoreAdditionalCurrencyConfig* config, const std::string& sku, int rewardAmount);

private:
    // Static, with self passed in and the token taken by value, so the coroutine holds its own
    // token and can test it without reading the pack.
    static Platform::Task<> FillWhenReady(RunOutCurrencyPack* self, Platform::CancellationToken token);
    void Fill();
    void SetLoading(bool loading);

    Elements _elements;
    const StoreBadgesTemplatesSettings* _badgeTemplates = &StoreBadgesTemplatesSettings::Default();
    StoreBank _bank;
    StoreBadgesManager* _badgesManager = nullptr;
    Analytics::IAnalyticsController* _analytics = nullptr;
    Login::ILoginController* _loginController = nullptr;
    ICountersManager* _countersManager = nullptr;
    // Held here because Purchase passes only the raw pointer on. Null when there was no balance
    // controller.
    std::shared_ptr<Bank::ProductsConfig> _productsConfig;
    std::shared_ptr<StoreAdditionalCurrencyConfig> _additionalCurrencyConfig;
    // Null until Inject; Init then uses it to look up the balance controller.
    Platform::Container* _container = nullptr;
    Store::StoreData _storeData;
    std::string _badgeId;
    std::string _analyticsScreenId;
    bool _filled = false;
    // Set only by a successful Fill.
    Platform::Subscription _click;
    // Cancelled in OnDestroy to stop a pending fill.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Commerce
