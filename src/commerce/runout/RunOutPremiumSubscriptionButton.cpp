/*
 * Adds buying to a premium plan view: the base class handles the plan, and this class connects a
 * button to Press, which sends the plan's sku to the subscription manager. SetButton must be
 * called before Start, where the click is subscribed.
 */
#include "src/commerce/runout/RunOutPremiumSubscriptionButton.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "src/commerce/ISubscriptionManager.h"

namespace Orvane::Commerce {

void RunOutPremiumSubscriptionButton::Inject(Platform::Container& container)
{
    PremiumSubscriptionPlanView::Inject(container);
    _storeBank = StoreBank::From(container);
    _subscriptionManager = container.TryResolve<ISubscriptionManager>();
}

void RunOutPremiumSubscriptionButton::Start()
{
    PremiumSubscriptionPlanView::Start();
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { Press(); });
}

void RunOutPremiumSubscriptionButton::OnDestroy()
{
    _click.Reset();
    PremiumSubscriptionPlanView::OnDestroy();
}

void RunOutPremiumSubscriptionButton::Press()
{
    // A press before the store is ready, or without a manager or sku, does nothing. isReady is
    // tested for being set before it is called.
    if (!_storeBank.isReady || !_storeBank.isReady() || _subscriptionManager == nullptr || Sku().empty())
        return;
    _subscriptionManager->PurchaseProduct(Sku(), std::nullopt);
}

} // namespace Orvane::Commerce
