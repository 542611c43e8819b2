#pragma once
#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ICanvasElement.h"
#include "platform/scene/Rect.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Vector2.h"

namespace Platform {

// A scroll view: the content rectangle moves inside the viewport by drag, wheel and inertia,
// springs back when pulled over its edges (elastic) and clips to the viewport.
// Normalized positions run 0..1 over the hidden length (vertical 1 = top) and leave that
// range while the content is pulled beyond an edge.
class ScrollRect : public Component,
                   public ICanvasElement,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Raised whenever the content moved or the view or content bounds changed.
    Event<Vector2> onValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    // The clipping view; the scroll view's own rectangle when none is set. A RectMask2D is
    // added to it so that the content is clipped to it.
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport);
    RectTransform& ViewRect() const;

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    // Seconds the content takes to spring back over an edge.
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float value) { _elasticity = value; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    // Fraction of the velocity kept after one second of free motion.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value) { _decelerationRate = value; }
    // Canvas units one wheel notch moves the content at sensitivity 1: about three lines of body
    // text. Touch-pads give fractions of a notch. Canvas units, not window pixels, so a notch
    // reads the same at any window size.
    static constexpr float WheelStepUnits = 150.0f;
    // Factor on the wheel's distance.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    bool IsDraggingContent() const { return _dragging; }
    // The wheel moved the content in this frame (true until the frame's value change is raised).
    bool IsWheelScrolling() const { return _scrolling; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Stops the content where it is (velocity 0).
    void StopMovement() { _velocity = {}; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    void Rebuild(CanvasUpdate stage) override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    // Every move of the content by drag, wheel, inertia or elasticity goes through here.
    virtual void SetContentAnchoredPosition(Vector2 position);
    virtual void SetNormalizedPosition(float value, int axis);
    // The content's position when the current drag began (subclasses shift it to keep a drag
    // going after moving the content).
    Vector2 ContentStartPosition() const { return _contentStartPosition; }
    void SetContentStartPosition(Vector2 value) { _contentStartPosition = value; }
    void SetDirty();

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
        Vector2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    float NormalizedOnAxis(int axis) const;
    void EnsureLayoutHasRebuilt() const;
    void UpdateBounds() const;
    Bounds ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdatePrevData();
    void EnsureViewportClips();

    WeakRef<RectTransform> _content;
    WeakRef<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;

    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    mutable Bounds _viewBounds;
    mutable Bounds _contentBounds;
    Bounds _prevViewBounds;
    Bounds _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasRebuiltLayout = false;
};

} // namespace Platform
