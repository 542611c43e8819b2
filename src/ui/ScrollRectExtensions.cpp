/*
 * Turns a target element into a normalized scroll position, where 1 is the top and 0 the bottom,
 * and sets it at once or through a tween. ScrollElementToTop and the focus methods compute the
 * position from the target's place within the content, while ScrollToCenter measures how far the
 * target is from the view's centre and subtracts that share from the current position. Positions
 * are clamped to 0..1, and an axis with nothing hidden is handled before any division by its
 * hidden length.
 */
#include "src/ui/ScrollRectExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ScrollRect.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::UI {

using Platform::RectTransform;
using Platform::ScrollRect;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Without a live viewport the scroll rect's own rectangle serves as the window.
RectTransform& View(ScrollRect& scrollRect)
{
    RectTransform* viewport = scrollRect.Viewport();
    return viewport != nullptr && !viewport->IsDestroyed() ? *viewport : scrollRect.Transform();
}

} // namespace

void ScrollRectExtensions::ScrollElementToTop(ScrollRect* scrollRect, RectTransform* target, float verticalOffset)
{
    if (scrollRect == nullptr || scrollRect->IsDestroyed() || target == nullptr || target->IsDestroyed())
        return;
    RectTransform* content = scrollRect->Content();
    if (content == nullptr)
        return;
    // Runs pending layout first; otherwise the rectangles read below could still be those from
    // before a change made in this frame.
    Platform::Canvas::ForceUpdateCanvases();
    const Platform::Rect view = View(*scrollRect).GetRect();
    const Platform::Rect bounds = content->GetRect();
    // The hidden length is zero or negative here and cannot serve as a divisor, so the content
    // simply goes to its top.
    if (bounds.height <= view.height) {
        scrollRect->SetVerticalNormalizedPosition(1.0f);
        return;
    }
    // Corner 1 lies on the target's top edge. In content space its place does not depend on how
    // far the view is scrolled.
    const float t = content->InverseTransformPoint(target->GetWorldCorners()[1]).y;
    const float contentTop = bounds.y + bounds.height;
    // With 1000 units of content in a view of 300, a target 400 below the top and an offset of -50
    // give 1 - (400 - 50) / 700 = 0.5.
    const float value = 1.0f - (contentTop - t + verticalOffset) / (bounds.height - view.height);
    scrollRect->SetVerticalNormalizedPosition(std::clamp(value, 0.0f, 1.0f));
}

void ScrollRectExtensions::SetContentAnchoredY(CustomScrollRect& scrollRect, float y)
{
    RectTransform* content = scrollRect.Content();
    if (content == nullptr)
        return;
    scrollRect.SetContentPosition({content->AnchoredPosition().x, y});
}

// Expects content to be present; the callers check it. The item's centre goes through world space
// into content space, whose origin is the pivot. Adding size times pivot measures it from the
// lower left corner instead: with a height of 1000 and pivot y 1, a centre at -700 becomes 300.
Vector2 ScrollRectExtensions::CalculateFocusedScrollPosition(ScrollRect& scrollRect, RectTransform& item,
                                                             Vector2 offset)
{
    RectTransform& content = *scrollRect.Content();
    const Platform::Rect rect = item.GetRect();
    const Vector3 world = item.TransformPoint({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f});
    const Vector3 p = content.InverseTransformPoint(world);
    const Platform::Rect c = content.GetRect();
    const Vector2 focus{p.x + c.width * content.Pivot().x + offset.x, p.y + c.height * content.Pivot().y + offset.y};
    return CalculateFocusedScrollPosition(scrollRect, focus);
}

// Puts the focus point, measured from the content's lower left corner, at the middle of the
// parent's rectangle. For a point at 300, content of 1000 at scale 1 and a parent of 300, the
// result is (300 - 150) / (1000 - 300), about 0.214.
Vector2 ScrollRectExtensions::CalculateFocusedScrollPosition(ScrollRect& scrollRect, Vector2 focusPoint)
{
    RectTransform& content = *scrollRect.Content();
    const Vector2 c = content.GetRect().Size();
    const Vector2 s{content.LocalScale().x, content.LocalScale().y};
    RectTransform* parent = content.ParentRect();
    // Without a parent rectangle the size is zero, and the formula reduces to focus point over
    // content size.
    const Vector2 v = parent != nullptr ? parent->GetRect().Size() : Vector2{};
    // Starts from the current position, so an axis that is switched off or has nothing hidden
    // keeps its value.
    Vector2 position = scrollRect.NormalizedPosition();
    const bool enabled[2] = {scrollRect.Horizontal(), scrollRect.Vertical()};
    for (int axis = 0; axis < 2; ++axis) {
        // Only an axis whose scaled content is larger than its parent can move.
        if (enabled[axis] && v[axis] < c[axis] * s[axis])
            position[axis] =
                std::clamp((s[axis] * focusPoint[axis] - v[axis] / 2.0f) / (c[axis] * s[axis] - v[axis]), 0.0f, 1.0f);
    }
    return position;
}

void ScrollRectExtensions::FocusOnItem(ScrollRect& scrollRect, RectTransform& item, Vector2 offset)
{
    // Has to be checked here because the calculation dereferences the content.
    if (scrollRect.Content() == nullptr)
        return;
    scrollRect.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollRect, item, offset));
}

Platform::Tween ScrollRectExtensions::SmoothFocusOnItem(ScrollRect& scrollRect, RectTransform& item, float duration)
{
    if (scrollRect.Content() == nullptr)
        return {};
    // The end position is computed once, at the call; the tween does not follow an item that moves
    // later.
    return Platform::TweenBindings::NormalizedPosTo(scrollRect, CalculateFocusedScrollPosition(scrollRect, item, {}),
                                                    duration);
}

// Takes the minimum and maximum over all corners because a rotated or mirrored source has no fixed
// lower left corner in the target's space. A null source gives a default box.
ScrollRectExtensions::Box ScrollRectExtensions::TransformBoundsTo(const RectTransform* source,
                                                                  const RectTransform& target)
{
    if (source == nullptr)
        return {};
    const Platform::TransformMatrix toLocal = target.WorldToLocalMatrix();
    constexpr float big = std::numeric_limits<float>::max();
    // Inverted limits, so the first corner replaces both of them.
    Vector3 min{big, big, big};
    Vector3 max{-big, -big, -big};
    for (const Vector3& corner : source->GetWorldCorners()) {
        const Vector3 p = toLocal.MultiplyPoint(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

float ScrollRectExtensions::NormalizeScrollDistance(ScrollRect& scrollRect, int axis, float distance)
{
    RectTransform& view = View(scrollRect);
    const Vector2 viewSize = view.GetRect().Size();
    // The content is measured in the view's space, so its own scale is already included and the
    // size compares directly with the view's.
    const Vector3 contentSize =
        scrollRect.Content() != nullptr ? TransformBoundsTo(scrollRect.Content(), view).Size() : Vector3{};
    const float hidden = (axis == 0 ? contentSize.x - viewSize.x : contentSize.y - viewSize.y);
    // Content no longer than the view cannot move; dividing would give infinity or NaN.
    if (!(hidden > 0.0f) || !std::isfinite(distance))
        return 0.0f;
    return distance / hidden;
}

// The distance is positive when the target is below the view's centre, and scrolling down lowers
// the normalized position, hence the subtraction. From the top, with a target centre 550 down and
// a view centre 150 down, the distance is 400, the share 400 / 700, and the new position about
// 0.429.
Platform::Tween ScrollRectExtensions::ScrollToCenter(ScrollRect& scrollRect, RectTransform& target, bool vertical,
                                                     float targetOffset, float durationSeconds, Platform::Ease ease)
{
    RectTransform& view = View(scrollRect);
    const Platform::Rect r = view.GetRect();
    const Box b = TransformBoundsTo(&target, view);
    const int axis = vertical ? 1 : 0;
    const float current =
        vertical ? scrollRect.VerticalNormalizedPosition() : scrollRect.HorizontalNormalizedPosition();
    const float distance = vertical ? (r.y + r.height / 2.0f) - b.center.y + targetOffset
                                    : (r.x + r.width / 2.0f) - b.center.x + targetOffset;
    const float n = NormalizeScrollDistance(scrollRect, axis, distance);
    // The current position and the distance are both read before this call, so they describe the
    // same moment. The end value is absolute and does not shift if the kill moves the view.
    Platform::Tweens::Kill(&scrollRect, true);
    return MoveNormalizedPositionSmooth(scrollRect, std::clamp(current - n, 0.0f, 1.0f), axis, durationSeconds, ease);
}

// The getter and setter hold a weak reference, so a step that runs after the view is gone reads 0
// and writes nothing. The position is used as given; ScrollToCenter clamps it beforehand.
Platform::Tween ScrollRectExtensions::MoveNormalizedPositionSmooth(ScrollRect& scrollRect, float position, int axis,
                                                                   float durationSeconds, Platform::Ease ease)
{
    Platform::WeakRef<ScrollRect> weak = scrollRect.WeakAs<ScrollRect>();
    Platform::Tween tween = Platform::Tweens::To(std::function<float()>([weak, axis]() -> float {
                                                     ScrollRect* s = weak.Get();
                                                     return s == nullptr ? 0.0f
                                                            : axis == 0  ? s->HorizontalNormalizedPosition()
                                                                         : s->VerticalNormalizedPosition();
                                                 }),
                                                 std::function<void(float)>([weak, axis](float value) {
                                                     if (ScrollRect* s = weak.Get()) {
                                                         if (axis == 0)
                                                             s->SetHorizontalNormalizedPosition(value);
                                                         else
                                                             s->SetVerticalNormalizedPosition(value);
                                                     }
                                                 }),
                                                 position, durationSeconds);
    tween.SetEase(ease).SetLink(scrollRect.GetNode());
    return tween;
}

} // namespace Orvane::UI
