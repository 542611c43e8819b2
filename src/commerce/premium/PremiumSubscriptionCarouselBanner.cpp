/*
 * Opens the premium screen from a banner's button, and hides the profile variant while premium is
 * owned. The click subscription lives from OnEnable to OnDisable. Inject has to come before Start,
 * which already uses the subscription manager.
 */
#include "src/commerce/premium/PremiumSubscriptionCarouselBanner.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/premium/PremiumSubscriptionProfileBanner.h"
#include "src/commerce/premium/PremiumSubscriptionScreen.h"
#include "src/screens/ScreenManager.h"

namespace Orvane::Commerce {

void PremiumSubscriptionCarouselBanner::Inject(Platform::Container& container)
{
    _screenManager = &container.Resolve<ScreenManager>();
}

void PremiumSubscriptionCarouselBanner::OnEnable()
{
    // A button given through SetButton wins; otherwise the one on the same node is used.
    if (_button == nullptr)
        _button = GetComponent<Platform::Button>();
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] {
            if (_screenManager != nullptr)
                _screenManager->CreateScreen<PremiumSubscriptionScreen>();
        });
}

void PremiumSubscriptionCarouselBanner::OnDisable()
{
    _click.Reset();
}

void PremiumSubscriptionProfileBanner::Inject(Platform::Container& container)
{
    PremiumSubscriptionCarouselBanner::Inject(container);
    _subscriptionManager = &container.Resolve<ISubscriptionManager>();
}

void PremiumSubscriptionProfileBanner::Start()
{
    // Held until OnDestroy, not OnDisable: Refresh deactivates this very node, and the banner must
    // still hear the change that shows it again.
    _subscriptionsChanged = _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] { Refresh(); });
    Refresh();
}

void PremiumSubscriptionProfileBanner::OnDestroy()
{
    _subscriptionsChanged.Reset();
}

void PremiumSubscriptionProfileBanner::Refresh()
{
    GetNode().SetActive(!_subscriptionManager->HasSubscriptionByType(ISubscriptionManager::PremiumType));
}

} // namespace Orvane::Commerce
