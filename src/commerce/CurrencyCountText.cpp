/*
 * Keeps a text equal to the display value of one currency's manager. Start binds to that manager,
 * subscribes and writes the first value; each later change event rewrites the text until OnDestroy
 * ends the subscription.
 */
#include "src/commerce/CurrencyCountText.h"

#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/ICountersManager.h"

namespace Orvane::Commerce {

void CurrencyCountText::Inject(Platform::Container& container)
{
    _countersManager = &container.Resolve<ICountersManager>();
}

void CurrencyCountText::Start()
{
    if (!_text)
        _text = GetNode().GetComponent<Platform::Text>();
    // The currency is read only here, so a type set later does not rebind.
    if (!_countersManager || !_countersManager->HasCounterManager(_currencyType))
        return;
    _manager = &_countersManager->GetCounterManager(_currencyType);
    _displayValueChanged = _manager->OnDisplayValueChanged().Subscribe([this] { Refresh(); });
    Refresh();
}

void CurrencyCountText::OnDestroy()
{
    _displayValueChanged.Reset();
}

void CurrencyCountText::Refresh()
{
    if (_text && _manager)
        _text->SetText(_manager->DisplayValue());
}

} // namespace Orvane::Commerce
