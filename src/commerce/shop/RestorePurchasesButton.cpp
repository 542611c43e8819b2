/*
 * Runs the store bank's recovery of interrupted purchases when its button is tapped, using a
 * callback that Inject fetches beforehand.
 */
#include "src/commerce/shop/RestorePurchasesButton.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/commerce/store/StoreBank.h"

namespace Orvane::Commerce {

void RestorePurchasesButton::Inject(Platform::Container& container)
{
    // The bank may come up after the store: it is looked up at the tap.
    if (auto* scripted = container.TryResolve<StoreBank>())
        _recoverInterruptedPurchases = scripted->recoverInterruptedPurchases;
    else
        _recoverInterruptedPurchases = StoreBank::Deferred(container).recoverInterruptedPurchases;
}

void RestorePurchasesButton::Start()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { RestorePurchases(); });
    // The tap is subscribed before the node is hidden.
    GetNode().SetActive(false);
}

void RestorePurchasesButton::OnDestroy()
{
    _click.Reset();
}

void RestorePurchasesButton::RestorePurchases()
{
    // Calling an empty std::function throws, so a tap without a callback does nothing.
    if (_recoverInterruptedPurchases)
        _recoverInterruptedPurchases();
}

} // namespace Orvane::Commerce
