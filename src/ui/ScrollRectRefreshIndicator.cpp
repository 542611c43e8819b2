/*
 * Shows and turns an indicator while a list is pulled down past its top, and raises OnRefresh when
 * the pointer is released far enough. OnScrollChanged follows the pull and records in _canRefresh
 * whether the threshold is reached; Update spins the indicator from then on and waits for the
 * release. Both respect the pause since the last refresh.
 */
#include "src/ui/ScrollRectRefreshIndicator.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace Orvane::UI {
namespace {

double Now()
{
    return Platform::Loop::Current()->RealtimeSinceStartup();
}

} // namespace

// Has to come before Start, which subscribes once, to the scroll rect known at that time.
void ScrollRectRefreshIndicator::Setup(Platform::ScrollRect* scrollRect, Platform::Graphic* indicatorImage)
{
    _scrollRect =
        scrollRect != nullptr ? scrollRect->WeakAs<Platform::ScrollRect>() : Platform::WeakRef<Platform::ScrollRect>();
    _indicatorImage = indicatorImage != nullptr ? indicatorImage->WeakAs<Platform::Graphic>()
                                                : Platform::WeakRef<Platform::Graphic>();
}

void ScrollRectRefreshIndicator::Start()
{
    if (Platform::ScrollRect* scroll = _scrollRect.Get())
        _valueChanged = scroll->onValueChanged.Subscribe([this](Platform::Vector2) { OnScrollChanged(); });
    // The first pull may refresh at once.
    _lastRefreshTime = Now() - _timeBetweenRefreshes;
}

void ScrollRectRefreshIndicator::OnDestroy()
{
    // The callback captures this, so it must not outlive the component.
    _valueChanged.Reset();
}

// The gap between the view's top edge and the content's top corner, in the view's space: with the
// edge at 150 and the corner at 30 the pull is 120. It is negative once the list is scrolled down.
float ScrollRectRefreshIndicator::PullDistance() const
{
    Platform::ScrollRect* scroll = _scrollRect.Get();
    if (scroll == nullptr || scroll->Content() == nullptr)
        return 0.0f;
    const Platform::RectTransform& view = scroll->Transform();
    const Platform::Vector3 corner = view.InverseTransformPoint(scroll->Content()->GetWorldCorners()[2]);
    const Platform::Rect rect = view.GetRect();
    return rect.y + rect.height - corner.y;
}

bool ScrollRectRefreshIndicator::PauseIsOver() const
{
    return Now() - _lastRefreshTime >= _timeBetweenRefreshes;
}

void ScrollRectRefreshIndicator::SetAlpha(float alpha)
{
    if (Platform::Graphic* image = _indicatorImage.Get())
        image->SetAlpha(alpha);
}

void ScrollRectRefreshIndicator::OnScrollChanged()
{
    const float d = PullDistance();
    const bool pointerDown = Platform::Input::GetMouseButton(0);
    // Leaves _canRefresh as it is, so a scroll event after the release does not cancel the refresh
    // before Update sees it.
    if (!pointerDown || !PauseIsOver()) {
        _previousOffset = d;
        SetAlpha(0.0f);
        return;
    }
    const float a = OffsetToAppear();
    const float r = OffsetToRefresh();
    // Fades in between the two thresholds: at 50 and 150, a pull of 100 gives 0.5. Equal
    // thresholds would divide by zero.
    SetAlpha(a == r ? 0.0f : std::clamp((d - a) / (r - a), 0.0f, 1.0f));
    _canRefresh = d >= r;
    if (!_canRefresh) {
        // One degree per unit pulled; pulling further turns it clockwise.
        if (Platform::Graphic* image = _indicatorImage.Get())
            image->Transform().Rotate(_previousOffset - d);
    }
    _previousOffset = d;
}

void ScrollRectRefreshIndicator::Update()
{
    // Keeps the base class's safe-area polling running, which this override would otherwise
    // replace.
    SafeAreaMonitoring::Update();
    if (!PauseIsOver() || !_canRefresh)
        return;
    const float dt = static_cast<float>(Platform::Loop::Current()->DeltaTime());
    if (Platform::Graphic* image = _indicatorImage.Get())
        image->Transform().Rotate(-_canRefreshRotationSpeed * dt);
    if (!Platform::Input::GetMouseButtonUp(0))
        return;
    OnRefresh.Invoke();
    if (Platform::ScrollRect* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1.0f);
    // Starts the next pause; together with the cleared flag below, one release gives one refresh.
    _lastRefreshTime = Now();
    SetAlpha(0.0f);
    _canRefresh = false;
}

} // namespace Orvane::UI
