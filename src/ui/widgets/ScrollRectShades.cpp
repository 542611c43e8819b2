/*
 * Turns a scroll view's position into two shade alphas: Start, the view's change event and a
 * delayed coroutine all feed OnValueChanged, which sets both.
 */
#include "src/ui/widgets/ScrollRectShades.h"

#include "platform/scene/Routine.h"

#include <algorithm>

namespace Orvane::UI {

float ScrollRectShades::TopAlpha(float y, float threshold)
{
    // A zero threshold would make the divisor below zero, so the shade stays hidden instead.
    if (threshold == 0.0f)
        return 0.0f;
    // Equals (1 - y) / threshold: with 0.04, y 0.98 gives 0.5, and y 0.9 gives 2.5, clamped to 1.
    return std::clamp((y - 1.0f) / ((1.0f - threshold) - 1.0f), 0.0f, 1.0f);
}

float ScrollRectShades::BottomAlpha(float y, float threshold)
{
    if (threshold == 0.0f)
        return 0.0f;
    return std::clamp(y / threshold, 0.0f, 1.0f);
}

void ScrollRectShades::Start()
{
    if (!_scrollRect)
        return;
    _valueChanged = _scrollRect->OnValueChanged().Subscribe([this](Platform::Vector2 p) { OnValueChanged(p.y); });
    OnValueChanged(_scrollRect->VerticalNormalizedPosition());
    StartCoroutine(ApplyAfterLayout());
}

Platform::Routine ScrollRectShades::ApplyAfterLayout()
{
    // The content's size settles over the first layouts.
    co_yield nullptr;
    co_yield nullptr;
    OnValueChanged(_scrollRect->VerticalNormalizedPosition());
}

void ScrollRectShades::OnDestroy()
{
    // The subscribed lambda captures this, so the subscription must not outlast the component.
    _valueChanged.Reset();
}

void ScrollRectShades::OnValueChanged(float y)
{
    const bool fits = _scrollRect->ViewportHeight() >= _scrollRect->ContentHeight();
    if (_topShade)
        _topShade->SetAlpha(fits ? 0.0f : TopAlpha(y, _visibilityThreshold));
    if (_bottomShade)
        _bottomShade->SetAlpha(fits ? 0.0f : BottomAlpha(y, _visibilityThreshold));
}

} // namespace Orvane::UI
