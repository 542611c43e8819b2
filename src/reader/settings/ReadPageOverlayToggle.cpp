/*
 * Ties a toggle to the boolean value provider on its node, passing flips to the provider and
 * showing its value in return.
 */
#include "src/reader/settings/ReadPageOverlayToggle.h"

namespace Orvane::Reader {

void ReadPageOverlayToggle::Awake()
{
    _valueProvider = GetComponent<IReadPageScreenSettingValueProvider<bool>>();
    if (_valueProvider == nullptr || _toggle == nullptr)
        return;
    _providerUpdate = _valueProvider->SubscribeOnUpdate([this] { ShowValue(); });
    _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool on) { _valueProvider->SetValue(on); });
}

void ReadPageOverlayToggle::OnEnable()
{
    ShowValue();
}

void ReadPageOverlayToggle::ShowValue()
{
    // Silent, so showing the value doesn't send it back to the provider.
    if (_valueProvider != nullptr && _toggle != nullptr)
        _toggle->SetIsOnWithoutNotify(_valueProvider->GetValue());
}

} // namespace Orvane::Reader
