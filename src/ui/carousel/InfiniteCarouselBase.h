#pragma once

#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/input/ExecuteEvents.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "src/core/util/AverageOverTimeCounter.h"
#include "src/ui/buttons/IMovingUIContainer.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Orvane::UI {

// The position model both infinite carousels share. The strip's place is an offset in panels
// (offset k puts panel k at the centre) heading for a target offset; with enough panels the
// strip wraps around, so every panel takes its nearest place around the centre.
class InfiniteCarouselBase : public Platform::Component,
                             public IMovingUIContainer,
                             public Platform::IBeginDragHandler,
                             public Platform::IDragHandler,
                             public Platform::IEndDragHandler {
public:
    static constexpr float DampingStopDistancePixels = 0.25f;

    Platform::Event<int> OnSelectedPanelIndexChanged;
    Platform::Event<> OnPanelAdded;
    Platform::Event<> OnPanelRemoved;
    Platform::Event<> OnDraggingChanged;
    Platform::Event<>& OnMove() override { return _onMove; }

    void Add(InfiniteCarouselPanel& panel) { Insert(panel, PanelsCount()); }
    // An index below 0 or above the count inserts at 0. The panel in view stays in view.
    void Insert(InfiniteCarouselPanel& panel, int index);
    // Destroys the panel; one the carousel does not hold is ignored.
    void Remove(InfiniteCarouselPanel& panel);

    int PanelsCount() const { return static_cast<int>(_panels.size()); }
    const std::vector<InfiniteCarouselPanel*>& Panels() const { return _panels; }
    // Follows the target, so it changes as soon as a swipe or a selection decides where to go.
    int SelectedPanelIndex() const;
    // Starts moving the shortest way to the panel; throws std::out_of_range outside 0..count - 1.
    void SetSelectedPanelIndex(int value);
    bool IsDragging() const { return _isDraggingBackingField; }
    bool IsInfinite() const;
    float Offset() const { return _offset; }
    float TargetOffset() const { return _targetOffset; }

    void SetSpacing(float value);
    void SetGestureThreshold(float unitsPerSecond) { _gestureThreshold = unitsPerSecond; }
    void SetSmoothDampTime(float seconds) { _smoothDampTime = seconds; }
    void SetForceNotInfinite(bool value) { _forceNotInfinite = value; }
    void SetLimitDragWhenNotInfinite(bool value) { _limitDragWhenNotInfinite = value; }

    void OnRectTransformDimensionsChange() override { Layout(); }

protected:
    explicit InfiniteCarouselBase(int axis);

    virtual float PanelSize() const = 0;
    // Wraps whatever its size (a full-screen strip).
    virtual bool AlwaysInfinite() const { return false; }

    float Spacing() const { return _spacing; }
    // Offsets closer than this to the target count as arrived.
    float StopDistance() const;
    bool IsNearTarget() const;
    void SetIsDragging(bool value);
    // The finger moved by `pixels` along the axis: the strip follows it.
    void ApplyMovement(float pixels);
    // The finger lifted: snap to the panel at the centre, or on to the next one after a fast swipe.
    void Release();
    // One frame of the settle motion; true when it arrived at the target in this step.
    bool SettleStep();
    void SetTargetOffset(float value) { _targetOffset = value; }
    void ApplyPanelSize();
    void Layout();
    // The event goes to the nearest handler above the carousel.
    template <class Handler, class Call>
    void PassToParent(Platform::PointerEventData& eventData, Call call);
    // The rest of this finger's drag belongs to the nearest drag handler above the carousel.
    void HandDragToParent(Platform::PointerEventData& eventData);
    void RemovePanelAt(int index);
    void ResetOffsets() { _offset = _targetOffset = _smoothDampVelocity = 0.0f; }
    void SnapToTarget() { _offset = _targetOffset; }

private:
    int SelectedIndexFor(float target) const;
    void RaiseIfSelectionChanged(int before);

    int _axis;
    float _spacing = 0.0f;
    float _gestureThreshold = 3000.0f;
    float _smoothDampTime = 0.1f;
    bool _forceNotInfinite = false;
    bool _limitDragWhenNotInfinite = true;
    Platform::Event<> _onMove;
    std::vector<InfiniteCarouselPanel*> _panels;
    float _offset = 0.0f;
    float _targetOffset = 0.0f;
    float _smoothDampVelocity = 0.0f;
    bool _isDraggingBackingField = false;
    Utils::AverageOverTimeCounter _dragSpeedCounter;
};

template <class Handler, class Call>
void InfiniteCarouselBase::PassToParent(Platform::PointerEventData& eventData, Call call)
{
    Platform::ExecuteEvents::ExecuteHierarchy<Handler>(GetNode().Parent(),
                                                       [&](Handler& handler) { (handler.*call)(eventData); });
}

} // namespace Orvane::UI
