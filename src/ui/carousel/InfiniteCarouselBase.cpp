/*
 * Moves a strip of panels by changing two numbers, the current offset and the target offset, both
 * counted in panels. Dragging moves them together, while a release or a selection sets only a new
 * target, which SettleStep then approaches. Layout turns the offset into panel positions and
 * selection strengths and raises the move event. The selected index is derived from the target, so
 * code that shifts the target reads the index beforehand and compares afterwards.
 */
#include "src/ui/carousel/InfiniteCarouselBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/SmoothDamp.h"
#include "src/core/util/AdditionalMath.h"
#include "src/ui/carousel/CarouselMath.h"

namespace Orvane::UI {
namespace {

double RealtimeNow()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? loop->RealtimeSinceStartup() : 0.0;
}

float FrameTime()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? static_cast<float>(loop->DeltaTime()) : 0.0f;
}

} // namespace

// The axis picks the vector component, 0 for x and 1 for y, and is also cast to the RectTransform
// axis.
InfiniteCarouselBase::InfiniteCarouselBase(int axis) : _axis(axis), _dragSpeedCounter(0.05f, &RealtimeNow) { }

void InfiniteCarouselBase::SetSpacing(float value)
{
    _spacing = value;
    Layout();
}

bool InfiniteCarouselBase::IsInfinite() const
{
    if (_forceNotInfinite)
        return false;
    if (AlwaysInfinite())
        return true;
    const auto count = static_cast<float>(PanelsCount());
    const float ownSize = Transform().GetRect().Size()[_axis];
    // A panel may change ends only while out of view. With 3 panels of 100 and spacing 10, the
    // loop is 330 long, so a panel changes ends with its centre 165 from the middle and its near
    // edge at 115; a strip up to 230 wide hides that.
    return ownSize <= Spacing() * count + PanelSize() * (count - 1.0f);
}

int InfiniteCarouselBase::SelectedIndexFor(float target) const
{
    const int count = PanelsCount();
    if (count == 0)
        return 0;
    // A wrapping strip's target may lie outside the index range: with 5 panels, target -1 means
    // panel 4.
    if (IsInfinite())
        return Utils::AdditionalMath::Cycle(NearestPanel(target), count);
    return std::clamp(NearestPanel(target), 0, count - 1);
}

int InfiniteCarouselBase::SelectedPanelIndex() const
{
    return SelectedIndexFor(_targetOffset);
}

void InfiniteCarouselBase::RaiseIfSelectionChanged(int before)
{
    const int now = SelectedPanelIndex();
    if (now != before)
        OnSelectedPanelIndexChanged(now);
}

void InfiniteCarouselBase::SetSelectedPanelIndex(int value)
{
    const int count = PanelsCount();
    if (value < 0 || value >= count)
        throw std::out_of_range("SelectedPanelIndex " + std::to_string(value) + " is outside 0.." +
                                std::to_string(count - 1));
    if (value == SelectedPanelIndex())
        return;
    auto target = static_cast<float>(value);
    if (IsInfinite()) {
        // Rounds to the number of whole turns that brings the target closest to the offset. With 5
        // panels, offset 4 and value 0, -0.8 rounds to -1 and the target becomes 5, one step ahead
        // instead of four back.
        const auto turns = static_cast<float>(NearestPanel((target - _offset) / static_cast<float>(count)));
        target -= turns * static_cast<float>(count);
    }
    // Set before the event, so a listener that reads SelectedPanelIndex() already gets the new
    // index.
    _targetOffset = target;
    OnSelectedPanelIndexChanged(value);
    Layout();
}

float InfiniteCarouselBase::StopDistance() const
{
    const float unit = PanelSize() + Spacing();
    // Converts pixels to panels: a panel of 90 with spacing 10 gives 0.25 / 100 = 0.0025.
    return unit > 0.0f ? DampingStopDistancePixels / unit : 0.0f;
}

bool InfiniteCarouselBase::IsNearTarget() const
{
    // The equality test matters when StopDistance() is 0, because no difference is below 0.
    return std::fabs(_offset - _targetOffset) < StopDistance() || _offset == _targetOffset;
}

void InfiniteCarouselBase::SetIsDragging(bool value)
{
    if (_isDraggingBackingField == value)
        return;
    _isDraggingBackingField = value;
    OnDraggingChanged();
}

void InfiniteCarouselBase::ApplyMovement(float pixels)
{
    const Platform::Vector3 lossy = Transform().LossyScale();
    const float scale = _axis == 0 ? lossy.x : lossy.y;
    // Screen pixels become the strip's local units, so it keeps up with the finger when scaled.
    // The speed counter gets the same units, which the gesture threshold is compared against.
    const float units = scale != 0.0f ? pixels / scale : pixels;
    _dragSpeedCounter.Add(units);
    const int before = SelectedPanelIndex();
    const float unit = PanelSize() + Spacing();
    // Moving right or up lowers the offset: 25 units with a panel of 90 and spacing 10 take off
    // 0.25.
    if (unit > 0.0f)
        _offset -= units / unit;
    if (!IsInfinite() && _limitDragWhenNotInfinite)
        _offset = std::clamp(_offset, 0.0f, std::max(0.0f, static_cast<float>(PanelsCount() - 1)));
    // The target goes along with the offset, so nothing is left to settle and the selection
    // follows the finger.
    _targetOffset = _offset;
    RaiseIfSelectionChanged(before);
    Layout();
}

void InfiniteCarouselBase::Release()
{
    const int before = SelectedPanelIndex();
    SetIsDragging(false);
    const int count = PanelsCount();
    const float last = std::max(0.0f, static_cast<float>(count - 1));
    const bool infinite = IsInfinite();
    // Brought into range before the target is chosen from it, so the strip doesn't travel back
    // over full turns made while dragging.
    _offset =
        infinite ? Utils::AdditionalMath::Cycle(_offset, static_cast<float>(count)) : std::clamp(_offset, 0.0f, last);
    const float speed = _dragSpeedCounter.GetAveragePerSecond();
    _smoothDampVelocity = 0.0f;
    // From offset 1.2, a fast swipe towards lower coordinates goes on to 2, a fast one the other
    // way goes to 1, and a slow release picks the nearest, 1. When wrapping, the target may equal
    // the count, which stands for panel 0.
    if (speed < -_gestureThreshold)
        _targetOffset = std::ceil(_offset);
    else if (speed > _gestureThreshold)
        _targetOffset = std::floor(_offset);
    else
        _targetOffset = static_cast<float>(NearestPanel(_offset));
    if (!infinite)
        _targetOffset = std::clamp(_targetOffset, 0.0f, last);
    RaiseIfSelectionChanged(before);
    Layout();
}

bool InfiniteCarouselBase::SettleStep()
{
    if (IsDragging() || IsNearTarget())
        return false;
    _offset = Platform::SmoothDamp(_offset, _targetOffset, _smoothDampVelocity, _smoothDampTime, FrameTime());
    if (!IsNearTarget())
        return false;
    // Lands exactly on the target, since the damped motion alone would stop a fraction short.
    _offset = _targetOffset;
    return true;
}

void InfiniteCarouselBase::ApplyPanelSize()
{
    const auto axis = static_cast<Platform::RectTransform::Axis>(_axis);
    for (InfiniteCarouselPanel* panel : _panels)
        panel->Transform().SetSizeWithCurrentAnchors(axis, PanelSize());
    Layout();
}

void InfiniteCarouselBase::Layout()
{
    const int count = PanelsCount();
    const auto countF = static_cast<float>(count);
    const bool infinite = IsInfinite();
    const float unit = PanelSize() + Spacing();
    for (int i = 0; i < count; ++i) {
        const float fromCentre = static_cast<float>(i) - _offset;
        float place = fromCentre;
        // Takes off whole turns to get the place nearest the centre: with 5 panels and offset 0,
        // panel 4 goes to -1, just before panel 0.
        if (infinite)
            place -= static_cast<float>(NearestPanel(place / countF)) * countF;
        Platform::RectTransform& rect = _panels[static_cast<std::size_t>(i)]->Transform();
        Platform::Vector2 position = rect.AnchoredPosition();
        position[_axis] = place * unit;
        rect.SetAnchoredPosition(position);
        // The circular distance in both modes: a strip that does not wrap never comes near the seam.
        const float turn = fromCentre / countF;
        const float fraction = turn - std::floor(turn);
        const float distance = fraction <= 0.5f ? fraction * countF : (1.0f - fraction) * countF;
        // Neighbours share the strength by distance: at offset 0.25, panel 0 gets 0.75 and panel 1
        // gets 0.25.
        _panels[static_cast<std::size_t>(i)]->SetSelected(std::clamp(1.0f - distance, 0.0f, 1.0f));
    }
    _onMove();
}

void InfiniteCarouselBase::Insert(InfiniteCarouselPanel& panel, int index)
{
    const int count = PanelsCount();
    if (index < 0 || index > count)
        index = 0;
    const int before = SelectedPanelIndex();
    if (count == 0) {
        _offset = _targetOffset = 0.0f;
    } else {
        const float centre = Utils::AdditionalMath::Cycle(_offset, static_cast<float>(count));
        const auto at = static_cast<float>(index);
        // Target and offset shift by the same whole turns, which keeps a running animation's
        // remaining distance.
        _targetOffset -= _offset - centre;
        // Panels from the index on move up by one, and the offset moves with them. With 3 panels
        // and offset 1, inserting at 0 gives offset 2, still the same panel.
        _offset = centre >= at ? centre + 1.0f : centre;
        if (_targetOffset >= at)
            _targetOffset += 1.0f;
    }
    _panels.insert(_panels.begin() + index, &panel);
    Platform::Node& node = panel.GetNode();
    node.SetActive(true);
    node.SetParent(&GetNode(), false);
    Platform::RectTransform& rect = panel.Transform();
    Platform::Vector2 anchorMin = rect.AnchorMin();
    Platform::Vector2 anchorMax = rect.AnchorMax();
    // Layout measures positions from the centre, so both anchors sit in the middle of this axis;
    // the other axis keeps its own.
    anchorMin[_axis] = 0.5f;
    anchorMax[_axis] = 0.5f;
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeWithCurrentAnchors(static_cast<Platform::RectTransform::Axis>(_axis), PanelSize());
    Layout();
    OnPanelAdded();
    // The index can change while the same panel stays selected, as when one is inserted before it.
    if (PanelsCount() >= 2)
        RaiseIfSelectionChanged(before);
}

void InfiniteCarouselBase::Remove(InfiniteCarouselPanel& panel)
{
    const auto found = std::find(_panels.begin(), _panels.end(), &panel);
    if (found == _panels.end())
        return;
    const auto index = static_cast<int>(found - _panels.begin());
    const int before = SelectedPanelIndex();
    const float centre = Utils::AdditionalMath::Cycle(_offset, static_cast<float>(PanelsCount()));
    const auto at = static_cast<float>(index);
    _targetOffset -= _offset - centre;
    // Strictly greater, so removing the centred panel leaves the offset alone and the following
    // panel takes its place. At offset 2, removing panel 0 gives 1, while removing panel 2 keeps
    // 2.
    _offset = centre > at ? centre - 1.0f : centre;
    if (_targetOffset > at)
        _targetOffset -= 1.0f;
    RemovePanelAt(index);
    // Asked again after the removal, because fewer panels may no longer be enough to wrap.
    if (!IsInfinite()) {
        // No animation: the strip would otherwise glide in from a place that no longer exists.
        const float last = std::max(0.0f, static_cast<float>(PanelsCount() - 1));
        _targetOffset = PanelsCount() == 0 ? 0.0f : std::clamp(_targetOffset, 0.0f, last);
        _offset = _targetOffset;
    }
    Layout();
    OnPanelRemoved();
    RaiseIfSelectionChanged(before);
}

// Neither adjusts offsets nor raises events; the callers do both. The panel leaves the list before
// its node is destroyed, so the list doesn't hold it during destruction.
void InfiniteCarouselBase::RemovePanelAt(int index)
{
    InfiniteCarouselPanel* panel = _panels[static_cast<std::size_t>(index)];
    _panels.erase(_panels.begin() + index);
    panel->GetNode().Destroy();
}

void InfiniteCarouselBase::HandDragToParent(Platform::PointerEventData& eventData)
{
    Platform::Node* parent = Platform::ExecuteEvents::GetEventHandler<Platform::IDragHandler>(GetNode().Parent());
    // Replacing the drag target sends the later drag events to the parent's handler. That handler
    // didn't get this drag's beginning, so it is passed on by hand below.
    eventData.pointerDrag = parent != nullptr ? parent->Weak() : Platform::WeakRef<Platform::Node>();
    Platform::ExecuteEvents::Execute<Platform::IBeginDragHandler>(
        parent, [&](Platform::IBeginDragHandler& handler) { handler.OnBeginDrag(eventData); });
}

} // namespace Orvane::UI
