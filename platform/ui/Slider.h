/*
 * Declares a slider whose state is a range, a current value and a direction, with two weakly held
 * rects that mirror it. Public setters end in the private Set or UpdateVisuals, so value, event
 * and visuals stay in step. Pointer handlers feed the same path as code that sets the value.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class RectTransform;

// A value between minValue and maxValue set by dragging the handle or pressing on the track;
// the fill rect's anchors and the handle's anchors follow it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Set raises it with the new value, only when the stored value really changes and after the
    // visuals have followed.
    Event<float> onValueChanged;

    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    float Value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0..1 across the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool MayDrag(const PointerEventData& eventData) const;
    int Axis() const;
    bool Reversed() const;
    RectTransform* ClickRect() const;

    // May be the larger of the two bounds; ClampValue sorts them.
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    // Weak, so each use has to test Get() for null.
    WeakRef<RectTransform> _fillRect;
    WeakRef<RectTransform> _handleRect;
    // Pointer position within the handle when it was grabbed; zero after a press on the track.
    Vector2 _offset;
};

} // namespace Platform
