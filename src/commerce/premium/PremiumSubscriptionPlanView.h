/*
 * Takes a premium plan from a SKU to a visible price, and lets the premium screen offer such plans
 * as toggles. An owner sets the elements and the yearly flag, calls Inject, then calls Init or
 * leaves Start to read the SKU from config. The screen variant reuses that flow and forwards its
 * chosen and interactable state to the toggle.
 */
#pragma once

#include "platform/render/Sprite.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/commerce/store/StoreBadgesTemplatesSettings.h"
#include "src/commerce/store/StoreBank.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class Image;
class Node;
class Text;
class Toggle;
} // namespace Platform
namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Commerce {

class StoreBadgesManager;

// One premium plan: loading until the bank knows its product, then its price and badge.
class PremiumSubscriptionPlanView : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "PremiumSubscriptionPlanView";

    // These point at parts of the scene that the view does not own. Each may be null and is
    // checked before use.
    struct Elements {
        Platform::Node* loadingState = nullptr;
        Platform::Node* readyState = nullptr;
        Platform::Text* pricePerWeekText = nullptr;
        // Left null for a weekly plan, which has no yearly price to show.
        Localization::TextLocalizer* pricePerYearText = nullptr;
        Platform::Node* badgesContainer = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    // Call Inject first, since it fills the bank that the wait uses.
    void Init(const std::string& sku, const std::string& badgeId);
    const std::string& Sku() const { return _sku; }
    // Stays false when the bank does not become ready or does not know the SKU.
    bool IsReady() const { return _isReady; }

    // Set this before Start, which picks the config entry by it, and before the product is shown,
    // when it decides the price text.
    void SetIsYearly(bool isYearly) { _isYearly = isYearly; }
    bool IsYearly() const { return _isYearly; }
    void SetElements(const Elements& elements) { _elements = elements; }
    const Elements& GetElements() const { return _elements; }

private:
    static Platform::Task<> ShowWhenReady(PremiumSubscriptionPlanView* self, std::string badgeId,
                                          Platform::CancellationToken token);
    void ShowProduct(const Platform::Sdk::BillingProduct& product, const std::string& badgeId);

    bool _isYearly = false;
    bool _isReady = false;
    bool _initialized = false;
    Elements _elements;
    // Dereferenced without a null check, so it must keep pointing at valid settings.
    const StoreBadgesTemplatesSettings* _badgeTemplates = &StoreBadgesTemplatesSettings::Default();
    std::string _sku;
    StoreBank _bank;
    StoreBadgesManager* _badgesManager = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    // Cancelled in OnDestroy, so that a pending wait ends without touching the view.
    Platform::CancellationTokenSource _lifetime;
};

// A plan of the premium screen: chosen with its toggle, which shows the plan's crown.
class PremiumSubscriptionScreenPlanView : public PremiumSubscriptionPlanView {
public:
    void Start() override;
    void OnDestroy() override;

    bool IsOn() const;
    void SetIsOn(bool isOn);
    bool Interactable() const;
    void SetInteractable(bool interactable);

    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }
    Platform::Toggle* GetToggle() const { return _toggle; }
    // The sprite is shared, while the image is only pointed at and must outlive its use here.
    void SetCrown(std::shared_ptr<Platform::Sprite> crownSprite, Platform::Image* crownImage)
    {
        _crownSprite = std::move(crownSprite);
        _crownImage = crownImage;
    }

private:
    void OnToggle(bool isOn);

    Platform::Toggle* _toggle = nullptr;
    std::shared_ptr<Platform::Sprite> _crownSprite;
    Platform::Image* _crownImage = nullptr;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Commerce
