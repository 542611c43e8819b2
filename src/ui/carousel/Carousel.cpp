/*
 * Lays panels side by side in a horizontal scroll view and brings the view to one target page. The
 * toggles drive the choice: SelectToggle switches one on, its listener stores the page in
 * _targetPanelId, and Update moves the scroll position there while no drag is under way. Insert
 * and Remove keep panels and toggles in step, lay out again and select a page. The end of a drag
 * turns position and speed into a page and selects it by the same route.
 */
#include "src/ui/carousel/Carousel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Easing.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SmoothDamp.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/ScrollRectExtensions.h"
#include "src/ui/carousel/CarouselAutoSwiper.h"
#include "src/ui/carousel/CarouselMath.h"

namespace Orvane::UI {
namespace {

constexpr std::string_view LogChannel = "Carousel";

} // namespace

// A null scroll view turns the restriction off. The count matters only for being odd or even,
// which decides how SelectToggle centres the toggle.
void Carousel::SetRestrictVisibleToggleCount(Platform::ScrollRect* togglesScrollRect, int togglesCount,
                                             float durationSeconds)
{
    _restrictVisibleToggleCount = togglesScrollRect != nullptr;
    _togglesScrollRect = togglesScrollRect;
    _togglesCount = togglesCount;
    _durationSeconds = durationSeconds;
}

void Carousel::SetFixedWidth(float width)
{
    _useFixedWidth = true;
    _fixedWidth = width;
}

bool Carousel::Contains(const Platform::Node& panel) const
{
    return std::find(_panels.begin(), _panels.end(), &panel) != _panels.end();
}

// Gives the normalised scroll position of a page: with five pages, page 2 is at 2 / 4 = 0.5.
float Carousel::PagePosition(int page) const
{
    // A single page has no length to scroll over: it stays at the start.
    const int last = PanelsCount() - 1;
    return last > 0 ? static_cast<float>(page) / static_cast<float>(last) : 0.0f;
}

int Carousel::PageAtCentre() const
{
    const int count = PanelsCount();
    if (count == 0 || _scrollRect == nullptr)
        return 0;
    const float pages = _scrollRect->HorizontalNormalizedPosition() * static_cast<float>(count - 1);
    // The clamp matters when the content is pulled past an end and the normalised position leaves
    // 0..1.
    return std::clamp(NearestPanel(pages), 0, count - 1);
}

// Three panels 100 wide with an offset of 10 need a content width of 2 * 10 + 3 * 100 = 320 and
// start at 0, 110 and 220. Without panels the sum would be minus the offset, so it is held at 0.
void Carousel::Layout()
{
    if (_scrollRect == nullptr)
        return;
    _scrollRect->SetVerticalNormalizedPosition(0.0f);
    const Platform::Rect view = _scrollRect->ViewRect().GetRect();
    const float width = _useFixedWidth ? _fixedWidth : view.width;
    const float height = view.height;
    const auto count = static_cast<float>(PanelsCount());
    if (Platform::RectTransform* content = _scrollRect->Content())
        content->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal,
                                           std::max(0.0f, _panelsOffset * (count - 1.0f) + width * count));
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        Platform::RectTransform& rect = _panels[i]->Transform();
        rect.SetPivot({0, 0});
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({width, height});
        rect.SetAnchoredPosition({static_cast<float>(i) * (width + _panelsOffset), 0.0f});
    }
}

void Carousel::ApplySinglePanelMode()
{
    const bool single = PanelsCount() == 1;
    if (_scrollRect != nullptr) {
        if (single) {
            // Position and speed are cleared before scrolling is switched off, so a lone panel
            // does not stop halfway.
            _scrollRect->SetNormalizedPosition({0, 0});
            _scrollRect->SetVelocity({0, 0});
        }
        _scrollRect->SetEnabled(!single);
    }
    if (_pagination != nullptr)
        _pagination->GetNode().SetActive(!single);
}

void Carousel::SelectToggle(int page)
{
    if (page < 0 || page >= static_cast<int>(_toggles.size())) {
        Logging::Vessik::LogError("Index out of range: you passed " + std::to_string(page) +
                                      ", allowed values are 0.." +
                                      std::to_string(static_cast<int>(_toggles.size()) - 1),
                                  LogChannel);
        return;
    }
    Platform::Toggle& toggle = *_toggles[static_cast<std::size_t>(page)];
    // Switching it on runs its listener, which moves the target.
    toggle.SetIsOn(true);
    OnItemSelected(page);
    if (_restrictVisibleToggleCount && _togglesScrollRect != nullptr) {
        // With an even count the view centres between the selected toggle and the one before it.
        const float offset = _togglesCount % 2 == 0 ? toggle.Transform().GetRect().width / 2.0f : 0.0f;
        ScrollRectExtensions::ScrollToCenter(*_togglesScrollRect, toggle.Transform(), false, offset, _durationSeconds,
                                             Platform::Ease::Linear);
    }
}

// Each listener captures its page number. An insertion shifts the toggles behind it, so all
// listeners are made anew.
void Carousel::RebuildToggleListeners()
{
    _toggleListeners.clear();
    _toggleListeners.reserve(_toggles.size());
    for (std::size_t i = 0; i < _toggles.size(); ++i) {
        const auto page = static_cast<int>(i);
        _toggleListeners.push_back(_toggles[i]->onValueChanged.Subscribe([this, page](bool isOn) {
            // Only the toggle that goes on names a page; the one that goes off must not move the
            // target.
            if (!isOn)
                return;
            _targetPanelId = page;
            OnItemSelected(page);
        }));
    }
}

// An index equal to the panel count appends. One outside the range puts the panel at the front.
void Carousel::Insert(Platform::Node& panel, int index)
{
    if (index < 0 || index > PanelsCount())
        index = 0;
    _panels.insert(_panels.begin() + index, &panel);
    panel.SetActive(true);
    if (_scrollRect != nullptr && _scrollRect->Content() != nullptr)
        panel.SetParent(&_scrollRect->Content()->GetNode(), false);
    Layout();

    if (_pagination != nullptr && !_toggleTemplate.empty()) {
        Platform::Node& node =
            Platform::TemplateRegistry::Shared().Instantiate(_toggleTemplate, &_pagination->GetNode());
        node.SetSiblingIndex(index);
        node.SetActive(true);
        node.SetName("Toggle for (" + panel.Name() + ")");
        if (auto* toggle = node.GetComponent<Platform::Toggle>()) {
            // The new toggle starts off without notifying anyone, so adding it does not itself
            // count as a selection.
            toggle->SetIsOnWithoutNotify(false);
            toggle->SetGroup(_pagination);
            _toggles.insert(_toggles.begin() + index, toggle);
            if (_toggles.size() == 1)
                SelectToggle(index);
            RebuildToggleListeners();
        }
    }
    if (!_toggles.empty())
        SelectToggle(_targetPanelId);
    ApplySinglePanelMode();
}

// The panel is only deactivated and stays under the content; destroying it is left to the caller.
// An unknown panel is logged and changes nothing.
void Carousel::Remove(Platform::Node& panel)
{
    const auto found = std::find(_panels.begin(), _panels.end(), &panel);
    if (found == _panels.end()) {
        Platform::EngineLog::LogError("You're trying to remove a panel that hasn't been added");
        return;
    }
    _panels.erase(found);
    panel.SetActive(false);
    Layout();
    if (!_toggles.empty()) {
        // The last toggle goes, whichever panel was removed. The others keep their places, so the
        // page numbers in their listeners still hold and no rebuild is needed.
        Platform::Toggle* last = _toggles.back();
        _toggles.pop_back();
        _toggleListeners.pop_back();
        last->SetGroup(nullptr);
        last->GetNode().Destroy();
    }
    // If the last page was the target, it moves back by one: with target 2 and two toggles left,
    // min(2, 1) selects page 1.
    if (!_toggles.empty())
        SelectToggle(std::min(_targetPanelId, static_cast<int>(_toggles.size()) - 1));
    ApplySinglePanelMode();
    if (_autoSwiper != nullptr)
        _autoSwiper->StopAutoSwipeOnRemove();
}

void Carousel::MoveToPanel(int id, bool instant)
{
    SelectToggle(id);
    // The jump goes to _targetPanelId, not to id, so an id that SelectToggle refused leads to the
    // page already chosen. During a drag the finger keeps control.
    if (instant && !_dragging && _scrollRect != nullptr)
        _scrollRect->SetHorizontalNormalizedPosition(PagePosition(_targetPanelId));
}

void Carousel::ShowNextPanel()
{
    const auto count = static_cast<int>(_toggles.size());
    if (count == 0) {
        Logging::Vessik::LogError("Index out of range: there is no panel to show", LogChannel);
        return;
    }
    // Wraps round at the end: with three toggles, page 2 leads to (2 + 1) % 3 = 0.
    _targetPanelId = (_targetPanelId + 1) % count;
    SelectToggle(_targetPanelId);
}

void Carousel::ShowPreviousPanel()
{
    const auto count = static_cast<int>(_toggles.size());
    if (count == 0) {
        Logging::Vessik::LogError("Index out of range: there is no panel to show", LogChannel);
        return;
    }
    // Wraps round at the start: with three toggles, page 0 leads to page 2.
    _targetPanelId = _targetPanelId - 1 < 0 ? count - 1 : _targetPanelId - 1;
    SelectToggle(_targetPanelId);
}

void Carousel::StartAutoSwipe()
{
    if (_autoSwiper != nullptr)
        _autoSwiper->StartAutoSwipe();
}

void Carousel::StopAutoSwipe()
{
    if (_autoSwiper != nullptr)
        _autoSwiper->StopAutoSwipe();
}

void Carousel::Update()
{
    if (_scrollRect == nullptr)
        return;
    _scrollRect->SetVerticalNormalizedPosition(0.0f);
    const float target = PagePosition(_targetPanelId);
    // The first frame jumps to the target, so the carousel does not open with a glide.
    if (_isFirstUpdate) {
        _isFirstUpdate = false;
        _scrollRect->SetHorizontalNormalizedPosition(target);
    } else if (!_dragging) {
        // The scroll view's own speed is cleared each frame, as it would otherwise pull against
        // the smoothing.
        _scrollRect->SetVelocity({0, 0});
        const auto dt = static_cast<float>(Platform::Loop::Current()->DeltaTime());
        _scrollRect->SetHorizontalNormalizedPosition(Platform::SmoothDamp(
            _scrollRect->HorizontalNormalizedPosition(), target, _smoothDampVelocity, _smoothDampTime, dt));
    }
    const Platform::Rect view = _scrollRect->ViewRect().GetRect();
    // A resized viewport changes the panel size, so the layout has to be done again.
    if (view != _currentViewportSize) {
        _currentViewportSize = view;
        Layout();
    }
}

void Carousel::OnBeginDrag(Platform::PointerEventData&)
{
    _dragging = true;
    // Kept for OnEndDrag, which measures the one-panel limit from this page.
    _dragStartPanelId = PageAtCentre();
    OnDragBegan();
}

void Carousel::OnEndDrag(Platform::PointerEventData&)
{
    _dragging = false;
    const float velocity = _scrollRect != nullptr ? _scrollRect->Velocity().x : 0.0f;
    const Platform::RectTransform* content = _scrollRect != nullptr ? _scrollRect->Content() : nullptr;
    const float contentWidth = content != nullptr ? content->GetRect().width : 0.0f;
    // Converts to content widths per second, with forward as positive: a velocity of -500 on
    // content 1000 wide gives 0.5. The smoothing starts from this speed, so the glide carries on
    // from the drag.
    const float speed = contentWidth > 0.0f ? -velocity / contentWidth : 0.0f;
    _smoothDampVelocity = speed;
    int page = PageAtCentre();
    // A quick flick goes one page on from the page at the centre, in the direction of the
    // movement, and stops at the first or last page.
    if (std::fabs(speed) >= _gestureThreshold)
        page = std::clamp(speed > 0.0f ? page + 1 : page - 1, 0, std::max(0, PanelsCount() - 1));
    if (!_toggles.empty()) {
        SelectToggle(page);
        // A drag that began on page 1 and ended on page 3 is brought back to page 2. The
        // comparison relies on the listener having stored the page just selected.
        if (_maxOnePanelAtATime && std::abs(_targetPanelId - _dragStartPanelId) > 1)
            SelectToggle(_dragStartPanelId + (_targetPanelId > _dragStartPanelId ? 1 : -1));
    }
    OnDragEnded();
}

} // namespace Orvane::UI
