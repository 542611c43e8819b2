/*
 * Keeps one number inside a range, shows it by moving anchors, and turns pointer positions back
 * into that number. Set does every write of the value: it clamps, stores, moves the rects and then
 * notifies if asked. A press or drag runs through UpdateDrag, SetNormalizedValue, SetValue and
 * Set. The grab offset taken in OnPointerDown is used by the drags that follow, so the press has
 * to come first.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/RectTransform.h"

namespace Platform {

void Slider::SetMinValue(float value)
{
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value still fits, so the visuals need their own update: with
    // value 0.5 and maximum 1, moving the minimum from 0 to -1 shifts the normalized position from
    // 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value)
{
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::Value() const
{
    return _wholeNumbers ? std::round(_value) : _value;
}

// Accepts the bounds in either order, as they can cross while both are being changed. Halves round
// away from zero, so 2.5 becomes 3.
float Slider::ClampValue(float value) const
{
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // Compares after clamping, so pushing further past an end raises no event, and a listener that
    // sets the same value again does not loop.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    UpdateVisuals();
    // Last, so that listeners see the new value and the moved rects.
    if (notify) {
        onValueChanged.Invoke(_value);
    }
}

float Slider::NormalizedValue() const
{
    if (std::abs(_maxValue - _minValue) < 1e-6f) {
        return 0.0f;
    }
    // The signed span makes reversed bounds work: from 10 to 0, a value of 2.5 gives -7.5 / -10 =
    // 0.75.
    return std::clamp((Value() - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction direction)
{
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect)
{
    _fillRect = rect != nullptr ? rect->WeakAs<RectTransform>() : WeakRef<RectTransform>();
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    _handleRect = rect != nullptr ? rect->WeakAs<RectTransform>() : WeakRef<RectTransform>();
    UpdateVisuals();
}

int Slider::Axis() const
{
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const
{
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        if (Reversed()) {
            anchorMin[axis] = 1.0f - n;
        } else {
            anchorMax[axis] = n;
        }
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // Both anchors meet at one point on the axis: for n = 0.25 at 0.25, or at 0.75 when
        // reversed.
        anchorMin[axis] = anchorMax[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

RectTransform* Slider::ClickRect() const
{
    // The area the handle (or else the fill) moves in.
    if (RectTransform* handle = _handleRect.Get()) {
        return handle->ParentRect();
    }
    if (RectTransform* fill = _fillRect.Get()) {
        return fill->ParentRect();
    }
    return nullptr;
}

bool Slider::MayDrag(const PointerEventData& eventData) const
{
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    RectTransform* area = ClickRect();
    const int axis = Axis();
    if (area == nullptr) {
        return;
    }
    const Rect rect = area->GetRect();
    if (rect.Size()[axis] <= 0.0f) {
        return;
    }
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) {
        return;
    }
    local -= rect.Position();
    // In an area 200 long, a point 110 along it with a grab offset of 10 gives t = 100 / 200 =
    // 0.5.
    const float t = std::clamp((local - _offset)[axis] / rect.Size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    if (!MayDrag(eventData)) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    _offset = Vector2::Zero();
    RectTransform* handle = _handleRect.Get();
    if (handle != nullptr && RectTransform::RectangleContainsScreenPoint(*handle, eventData.position)) {
        // Grabbing the handle keeps it under the finger instead of jumping its centre there.
        Vector2 local;
        if (RectTransform::ScreenPointToLocalPointInRectangle(*handle, eventData.position, local)) {
            // The value stays as it is until OnDrag, where UpdateDrag subtracts this offset.
            _offset = local;
        }
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (!MayDrag(eventData)) {
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

} // namespace Platform
