/*
 * Declares the run-out drawer screen, the parts of its view and the services it looks up. The
 * template builder fills Views and hands them over through SetViews, then Init supplies the item
 * and currency. The screen keeps plain pointers to nodes, services and packs, and holds its event
 * subscriptions itself so that it can drop them in OnDestroy.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "src/commerce/IRunOutScreen.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Platform {
class Button;
class Image;
class Node;
class RectTransform;
class TemplateRegistry;
class Text;
} // namespace Platform
namespace Orvane {
class BottomDrawerScreenAnimations;
}
namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Commerce {

class CurrencyCounterManager;
class ICountersManager;
class ISubscriptionManager;
class ProductAvailabilityChecker;
class RunOutCurrencyPack;

// The bottom drawer shown when the reader has too few coins: what was needed, the live balance,
// coin packs and, for items premium also covers, the premium plans.
class RunOutScreen : public IRunOutScreen {
public:
    static constexpr std::string_view TemplatePath = "Screens/RunOutScreen";
    static constexpr std::string_view LogChannel = "RunOutScreen";
    // Used as the analytics screen id of both the screen and its packs.
    static constexpr std::string_view ScreenId = "runout_popup";

    // Single pointers may be null and are checked before use. The entries of currencyIcons are
    // used unchecked, so put only real images in the list.
    struct Views {
        Platform::Button* closeButton = nullptr;
        std::vector<Platform::Image*> currencyIcons;
        Localization::TextLocalizer* purchasedItemTypeText = nullptr;
        Platform::Text* purchasedItemValueText = nullptr;
        Platform::Text* balanceText = nullptr;
        Platform::Node* currencyPacksContainer = nullptr;
        Platform::Node* premiumSubscription = nullptr;
        Platform::Node* subscriptionTerms = nullptr;
        Platform::Node* restorePurchasesContainer = nullptr;
        Platform::Button* restorePurchasesButton = nullptr;
        BottomDrawerScreenAnimations* drawer = nullptr;
        // The drawer's panel, sized to what it shows.
        Platform::RectTransform* drawerPanel = nullptr;
        // Panel heights that ApplyPremiumRule switches between.
        float heightWithoutPremium = 0;
        float heightWithPremium = 0;
    };

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The shade behind the drawer is translucent, so the screen below stays visible and must still
    // be drawn.
    bool IsFullscreenOpaqueWhenFadedIn() const override { return false; }

    // Call after Inject and SetViews, since it uses the services and writes straight into the
    // views.
    void Init(CurrencyType currencyType, int price, PurchasedItemType purchasedItemType,
              bool isAvailableWithPremium) override;
    void RestorePurchases();

    // Replaces the whole set. Call it before Start, which connects the buttons it finds.
    void SetViews(Views views) { _views = std::move(views); }
    const Views& GetViews() const { return _views; }
    const std::vector<RunOutCurrencyPack*>& Packs() const { return _packs; }

    static void RegisterTemplates(Platform::TemplateRegistry& templates);

private:
    void CreatePacks();
    void ApplyPremiumRule();
    void ShowBalance();

    Views _views;
    Platform::Container* _container = nullptr;
    ICountersManager* _countersManager = nullptr;
    Config::GameBalanceController* _balance = nullptr;
    ProductAvailabilityChecker* _availability = nullptr;
    ISubscriptionManager* _subscriptionManager = nullptr;
    // May be empty, so RestorePurchases tests it before calling.
    std::function<void()> _recoverInterruptedPurchases;
    // Null when the item's currency has no counter manager; ShowBalance then leaves the text
    // alone.
    CurrencyCounterManager* _currencyCounterManager = nullptr;
    bool _isAvailableWithPremium = false;
    // Holds only the packs that were really created, in config order; skipped entries leave no
    // gap.
    std::vector<RunOutCurrencyPack*> _packs;
    std::vector<Platform::Subscription> _subscriptions;
    // Kept apart from _subscriptions because Init replaces it for each currency, while the others
    // last until OnDestroy.
    Platform::Subscription _displayValue;
};

} // namespace Orvane::Commerce
