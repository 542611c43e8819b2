#pragma once

#include <string>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Rect.h"

namespace Platform {
class ScrollRect;
class Toggle;
class ToggleGroup;
} // namespace Platform

namespace Orvane::UI {

class CarouselAutoSwiper;

// Turns a horizontal scroll view into a pager: panels side by side at the viewport's size, one
// toggle per panel showing and selecting the page, and after a drag a glide to one page.
// Sits on the scroll view's own node, so it hears the same drags.
class Carousel : public Platform::Component, public Platform::IBeginDragHandler, public Platform::IEndDragHandler {
public:
    Platform::Event<> OnDragBegan;
    Platform::Event<> OnDragEnded;
    Platform::Event<int> OnItemSelected;

    void SetScrollRect(Platform::ScrollRect* scrollRect) { _scrollRect = scrollRect; }
    // The template path of the page toggle, copied once per panel into the pagination.
    void SetToggleTemplate(std::string path) { _toggleTemplate = std::move(path); }
    void SetPagination(Platform::ToggleGroup* pagination) { _pagination = pagination; }
    void SetPanelsOffset(float value) { _panelsOffset = value; }
    void SetSmoothDampTime(float seconds) { _smoothDampTime = seconds; }
    // Release speed, in content widths per second, from which a drag turns the page.
    void SetGestureThreshold(float value) { _gestureThreshold = value; }
    void SetMaxOnePanelAtATime(bool value) { _maxOnePanelAtATime = value; }
    void SetAutoSwiper(CarouselAutoSwiper* swiper) { _autoSwiper = swiper; }
    // The toggles sit in their own scroll view showing `togglesCount` of them, which follows the
    // selected toggle to its centre.
    void SetRestrictVisibleToggleCount(Platform::ScrollRect* togglesScrollRect, int togglesCount,
                                       float durationSeconds);
    void SetFixedWidth(float width);

    void Add(Platform::Node& panel) { Insert(panel, PanelsCount()); }
    // An index below 0 or above the count inserts at 0; the target keeps its number.
    void Insert(Platform::Node& panel, int index);
    // Takes the panel out and deactivates it (it is not destroyed).
    void Remove(Platform::Node& panel);
    bool Contains(const Platform::Node& panel) const;
    bool IsEmpty() const { return _panels.empty(); }
    int PanelsCount() const { return static_cast<int>(_panels.size()); }
    const std::vector<Platform::Toggle*>& Toggles() const { return _toggles; }

    // Selects the page; with `instant` and no drag in progress the strip jumps there.
    void MoveToPanel(int id, bool instant);
    // Wrap around at the ends.
    void ShowNextPanel();
    void ShowPreviousPanel();
    void StartAutoSwipe();
    void StopAutoSwipe();
    int TargetPanelId() const { return _targetPanelId; }

    void Update() override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

private:
    float PagePosition(int page) const;
    int PageAtCentre() const;
    void Layout();
    void ApplySinglePanelMode();
    void SelectToggle(int page);
    void RebuildToggleListeners();

    Platform::ScrollRect* _scrollRect = nullptr;
    std::string _toggleTemplate;
    Platform::ToggleGroup* _pagination = nullptr;
    float _panelsOffset = 50.0f;
    float _smoothDampTime = 0.1f;
    float _gestureThreshold = 0.25f;
    bool _maxOnePanelAtATime = true;
    CarouselAutoSwiper* _autoSwiper = nullptr;
    bool _restrictVisibleToggleCount = false;
    int _togglesCount = 0;
    Platform::ScrollRect* _togglesScrollRect = nullptr;
    float _durationSeconds = 0.0f;
    bool _useFixedWidth = false;
    float _fixedWidth = 0.0f;
    int _targetPanelId = 0;
    float _smoothDampVelocity = 0.0f;
    bool _dragging = false;
    bool _isFirstUpdate = true;
    int _dragStartPanelId = 0;
    Platform::Rect _currentViewportSize;
    std::vector<Platform::Node*> _panels;
    std::vector<Platform::Toggle*> _toggles;
    std::vector<Platform::Subscription> _toggleListeners;
};

} // namespace Orvane::UI
