/*
 * Passes a toggle's value changes on to the button's own event while the component is enabled.
 * Init fills the label and group separately, and either view may be absent.
 */
#include "src/core/devmenu/CheatMenuButton.h"

#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Orvane::Cheats {

void CheatMenuButton::Init(const std::string& name, Platform::ToggleGroup* toggleGroup)
{
    if (_label != nullptr)
        _label->SetText(name);
    if (_toggle != nullptr)
        _toggle->SetGroup(toggleGroup);
}

void CheatMenuButton::OnEnable()
{
    if (_toggle != nullptr)
        _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool isOn) { _onClick.Invoke(isOn); });
}

void CheatMenuButton::OnDisable()
{
    _toggleChanged.Reset();
}

} // namespace Orvane::Cheats
