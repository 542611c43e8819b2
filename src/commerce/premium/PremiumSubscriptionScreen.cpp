/*
 * Runs the premium screen, whose plans and buy button stay locked until the bank is ready. Start
 * connects the buttons and the subscription event, then launches the wait that leads to Unlock.
 * Buy passes the chosen plan's SKU to the subscription manager. The screen closes when a later
 * change event finds premium owned, not when the purchase is requested.
 */
#include "src/commerce/premium/PremiumSubscriptionScreen.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/ToggleGroup.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"

namespace Orvane::Commerce {

void PremiumSubscriptionScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _bank = StoreBank::From(container);
    _subscriptionManager = &container.Resolve<ISubscriptionManager>();
}

void PremiumSubscriptionScreen::Awake()
{
    BaseScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void PremiumSubscriptionScreen::Start()
{
    BaseScreen::Start();
    if (_subscriptionManager != nullptr)
        _subscriptions.push_back(
            _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] { OnSubscriptionsChanged(); }));
    if (_views.closeButton != nullptr)
        _subscriptions.push_back(_views.closeButton->onClick.Subscribe([this] { CloseScreen(false); }));
    if (_views.buyButton != nullptr) {
        _subscriptions.push_back(_views.buyButton->onClick.Subscribe([this] { Buy(); }));
        _views.buyButton->SetInteractable(false);
    }
    for (PremiumSubscriptionScreenPlanView* plan : _views.planViews)
        plan->SetInteractable(false);
    UnlockWhenReady(this, _lifetime.Token()).Forget();
}

void PremiumSubscriptionScreen::OnDestroy()
{
    // The wait holds a raw pointer to the screen, so it is cancelled before anything else is torn
    // down.
    _lifetime.Cancel();
    _subscriptions.clear();
    BaseScreen::OnDestroy();
}

// If the bank has no wait function or reports not ready, the plans and buy button stay locked, but
// the close button still works.
Platform::Task<> PremiumSubscriptionScreen::UnlockWhenReady(PremiumSubscriptionScreen* self,
                                                            Platform::CancellationToken token)
{
    if (!self->_bank.waitForStatusReady)
        co_return;
    Platform::Task<bool> waiting = self->_bank.waitForStatusReady(token);
    const bool ready = co_await waiting;
    if (ready && !token.IsCancellationRequested())
        self->Unlock();
}

void PremiumSubscriptionScreen::Unlock()
{
    _unlocked = true;
    if (_views.buyButton != nullptr)
        _views.buyButton->SetInteractable(true);
    // The first plan is turned on before the group forbids having none on, so the group already
    // has a choice when the rule starts.
    if (!_views.planViews.empty())
        _views.planViews.front()->SetIsOn(true);
    if (_views.plansToggleGroup != nullptr)
        _views.plansToggleGroup->SetAllowSwitchOff(false);
    for (PremiumSubscriptionScreenPlanView* plan : _views.planViews)
        plan->SetInteractable(true);
}

void PremiumSubscriptionScreen::Buy()
{
    for (PremiumSubscriptionScreenPlanView* plan : _views.planViews)
        if (plan->IsOn()) {
            // A plan whose SKU is still empty is chosen but has nothing to buy, so the press does
            // nothing.
            if (!plan->Sku().empty() && _subscriptionManager != nullptr)
                _subscriptionManager->PurchaseProduct(plan->Sku(), std::nullopt);
            return;
        }
}

void PremiumSubscriptionScreen::OnSubscriptionsChanged()
{
    // The callback receives no details of the change, so ownership of premium is asked for each
    // time.
    if (_subscriptionManager != nullptr &&
        _subscriptionManager->HasSubscriptionByType(ISubscriptionManager::PremiumType))
        TryCloseScreenIfOpened();
}

} // namespace Orvane::Commerce
