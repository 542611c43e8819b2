/*
 * Keeps a dropdown row's toggle, label colour and key in step. A flip of the toggle recolours the
 * label and, when it turns on, passes the row's key to the listeners, while SetSelected changes
 * the toggle silently and recolours by itself.
 */
#include "src/reader/settings/ReadPageOverlayOption.h"

namespace Orvane::Reader {

void ReadPageOverlayOption::SetColors(Platform::Color inactiveColor, Platform::Color activeColor)
{
    _inactiveColor = inactiveColor;
    _activeColor = activeColor;
}

void ReadPageOverlayOption::Awake()
{
    // Set before the toggle check, so a row without a toggle still has its rectangle.
    _rectTransform = &Transform();
    if (_toggle == nullptr)
        return;
    _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool on) {
        Recolor();
        if (on)
            _onOptionSelected.Invoke(_key, *this);
    });
}

void ReadPageOverlayOption::Init(const std::string& key, const std::string& label, Platform::ToggleGroup* toggleGroup)
{
    if (_toggle != nullptr)
        _toggle->SetGroup(toggleGroup);
    UpdateValues(key, label);
}

void ReadPageOverlayOption::UpdateValues(const std::string& key, const std::string& label)
{
    _key = key;
    if (_labelField != nullptr)
        _labelField->SetText(label);
}

void ReadPageOverlayOption::SetSelected(bool selected)
{
    if (_toggle != nullptr)
        _toggle->SetIsOnWithoutNotify(selected);
    // The silent change skips the handler from Awake, which would otherwise recolour.
    Recolor();
}

void ReadPageOverlayOption::Recolor()
{
    if (_labelField != nullptr)
        _labelField->SetColor(Selected() ? _activeColor : _inactiveColor);
}

} // namespace Orvane::Reader
