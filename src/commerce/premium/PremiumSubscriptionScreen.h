/*
 * Connects the plan rows and buttons of a built template to the bank and the subscription manager.
 * The template builder fills Views and passes it to SetViews before Start, which subscribes to the
 * buttons it finds there.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/commerce/store/StoreBank.h"
#include "src/screens/BaseScreen.h"

#include <string_view>
#include <vector>

namespace Platform {
class Button;
class TemplateRegistry;
class ToggleGroup;
} // namespace Platform

namespace Orvane::Commerce {

class ISubscriptionManager;
class PremiumSubscriptionScreenPlanView;

// Where a weekly or a yearly premium plan is chosen and bought; it closes itself once premium
// is owned.
class PremiumSubscriptionScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "PremiumSubscriptionScreen";
    static constexpr std::string_view TemplatePath = "Screens/PremiumSubscriptionScreen";
    static constexpr std::string_view ScreenId = "premium_subscription_screen";

    // The group and the buttons may be null, but each entry of planViews is dereferenced unchecked
    // and must not be.
    struct Views {
        // In layout order; the first is the default choice.
        std::vector<PremiumSubscriptionScreenPlanView*> planViews;
        Platform::ToggleGroup* plansToggleGroup = nullptr;
        Platform::Button* buyButton = nullptr;
        Platform::Button* closeButton = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetViews(Views views) { _views = std::move(views); }
    const Views& GetViews() const { return _views; }
    // Turns true when the bank reports ready, and does not go back to false.
    bool IsUnlocked() const { return _unlocked; }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    static Platform::Task<> UnlockWhenReady(PremiumSubscriptionScreen* self, Platform::CancellationToken token);
    void Unlock();
    void Buy();
    void OnSubscriptionsChanged();

    Views _views;
    StoreBank _bank;
    ISubscriptionManager* _subscriptionManager = nullptr;
    bool _unlocked = false;
    // The callbacks capture this, so OnDestroy clears them before the base class is torn down.
    std::vector<Platform::Subscription> _subscriptions;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Commerce
