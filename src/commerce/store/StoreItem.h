/*
 * Keeps a store row's view pointers, services and current pack together and declares the calls
 * that drive them. BuildView makes a complete row by itself, while the setters let other code wire
 * a different view to the same behaviour. The expected order is elements and icon settings, then
 * Inject and enabling, then SetUp.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/commerce/store/ItemIconSettings.h"
#include "src/commerce/store/StoreBadgesTemplatesSettings.h"
#include "src/commerce/store/StoreBank.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/config/records/StoreItemsConfig.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class Node;
class TemplateRegistry;
class Text;
} // namespace Platform
namespace Orvane::Analytics {
class IAnalyticsController;
}
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::Login {
class ILoginController;
}

namespace Orvane::Commerce {

class CurrencyItem;
class ICountersManager;
class StoreBadgesManager;

// A coin pack of the store: icon and texts at once, then, once the bank is ready, the
// product's price, the coins it grants, the discount box and the badge; a tap buys it.
class StoreItem : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "Store/StoreItem";

    // Plain pointers into the row's nodes, which the item does not own. A null one means the view
    // lacks that part, and the item skips it.
    struct Elements {
        Platform::Image* iconImage = nullptr;
        Localization::TextLocalizer* title = nullptr;
        Localization::TextLocalizer* description = nullptr;
        Platform::Button* buyButton = nullptr;
        Platform::Text* priceText = nullptr;
        // Shown and hidden only when discountText is set as well; a box without the text keeps the
        // state it was built with.
        Platform::Node* discountBox = nullptr;
        Platform::Image* discountCurrencyIcon = nullptr;
        Platform::Text* discountText = nullptr;
        CurrencyItem* coinsView = nullptr;
        Platform::CanvasGroup* loadingGroup = nullptr;
        Platform::Node* badgesContainer = nullptr;
    };

    Platform::Event<>& OnClick() { return _onClick; }
    // SetUp raises this before it returns, so a listener must subscribe before that call to hear
    // of the first icon.
    Platform::Event<>& OnIconUpdated() { return _onIconUpdated; }

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual bool IsSingle() const { return _isSingle; }
    virtual void SetUp(const Store::StoreData& data, const std::string& analyticsScreenId);
    virtual void ButtonClicked();

    const Store::StoreData& Data() const { return _data; }
    const Elements& GetElements() const { return _elements; }
    void SetElements(const Elements& elements) { _elements = elements; }
    void SetIsSingle(bool isSingle) { _isSingle = isSingle; }
    // Takes effect at the next SetUp; the icon already on the row is not looked up again.
    void SetIconSettings(ItemIconSettings settings) { _iconSettings = std::move(settings); }

    static void BuildView(Platform::Node& root);
    static void RegisterTemplates(Platform::TemplateRegistry& templates);

private:
    static Platform::Task<> RequestProduct(StoreItem* self, Platform::CancellationToken token);
    void ShowProduct(const Platform::Sdk::BillingProduct& product, const Reward& reward);

    Platform::Event<> _onClick;
    Platform::Event<> _onIconUpdated;
    Elements _elements;
    bool _isSingle = false;
    ItemIconSettings _iconSettings;
    // Points to a static object that lasts until the program ends, so it needs no owner and no
    // null check.
    const StoreBadgesTemplatesSettings* _badgeTemplates = &StoreBadgesTemplatesSettings::Default();
    StoreBank _bank;
    StoreBadgesManager* _badgesManager = nullptr;
    Analytics::IAnalyticsController* _analytics = nullptr;
    ICountersManager* _countersManager = nullptr;
    Login::ILoginController* _loginController = nullptr;
    // Fetched once in Inject; sharing ownership keeps the record alive for as long as the item
    // uses it.
    std::shared_ptr<Bank::ProductsConfig> _productsConfig;
    Store::StoreData _data;
    std::string _analyticsScreenId;
    Platform::Subscription _buyClick;
    // One token source serves the item's whole life. Disabling the row does not stop a pending
    // request, and after OnDestroy any further SetUp would get a token that is already cancelled.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Commerce
