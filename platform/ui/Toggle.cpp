/*
 * Holds the on/off state of a switch and keeps it in step with its group, its mark and its
 * listeners. Clicks and setters both end in Set, which consults the group, updates the mark and
 * then raises the event. A toggle joins its group's list only while active and enabled, though it
 * remembers the group while disabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace Platform {

void Toggle::SetGroup(ToggleGroup* group)
{
    JoinGroup(group, true);
}

void Toggle::JoinGroup(ToggleGroup* group, bool notifyGroup)
{
    if (_group != nullptr) {
        _group->UnregisterToggle(*this);
    }
    _group = group;
    if (_group != nullptr && IsActiveAndEnabled()) {
        _group->RegisterToggle(*this);
        if (notifyGroup && _isOn) {
            _group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetMarkGraphic(Graphic* graphic)
{
    _graphic = graphic != nullptr ? graphic->WeakAs<Graphic>() : WeakRef<Graphic>();
    ShowMark();
}

void Toggle::Set(bool value, bool notify)
{
    if (_isOn == value) {
        return;
    }
    // Written first because AnyTogglesOn reads it: switching off the last toggle finds none on
    // and, when that is not allowed, puts the value back to true.
    _isOn = value;
    if (_group != nullptr && _group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The group keeps one toggle on when it must.
        if (_isOn || (!_group->AnyTogglesOn() && !_group->AllowSwitchOff())) {
            _isOn = true;
            _group->NotifyToggleOn(*this, notify);
        }
    }
    ShowMark();
    if (notify) {
        onValueChanged.Invoke(_isOn);
    }
}

void Toggle::ShowMark()
{
    if (Graphic* graphic = _graphic.Get()) {
        Color tint = graphic->RendererColor();
        // Only the alpha changes, so the tint keeps its other channels.
        tint.a = _isOn ? 1.0f : 0.0f;
        graphic->SetRendererColor(tint);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    JoinGroup(_group, false);
    ShowMark();
}

void Toggle::OnDisable()
{
    if (_group != nullptr) {
        _group->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::OnDestroy()
{
    if (_group != nullptr) {
        _group->UnregisterToggle(*this);
        _group = nullptr;
    }
}

} // namespace Platform
