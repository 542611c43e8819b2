#pragma once
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace Platform {
class RectTransform;
class ScrollRect;
}

namespace Orvane::UI {

class CustomScrollRect;

// Scrolling a scroll view to one of its elements, at once or animated. Every result stays
// finite when the content is no longer than the view or a size is zero or negative.
class ScrollRectExtensions {
public:
    static constexpr int MaxCornersCount = 4;
    ScrollRectExtensions() = delete;

    // The view's top edge verticalOffset below the target's top edge, as far as the content
    // allows; a negative offset leaves room above the target.
    static void ScrollElementToTop(Platform::ScrollRect* scrollRect, Platform::RectTransform* target,
                                   float verticalOffset);
    // Keeps x; a drag in progress continues from the new place.
    static void SetContentAnchoredY(CustomScrollRect& scrollRect, float y);
    static void FocusOnItem(Platform::ScrollRect& scrollRect, Platform::RectTransform& item, Platform::Vector2 offset);
    static Platform::Tween SmoothFocusOnItem(Platform::ScrollRect& scrollRect, Platform::RectTransform& item,
                                             float duration);
    // Brings the target's centre to the view's centre plus targetOffset on one axis.
    static Platform::Tween ScrollToCenter(Platform::ScrollRect& scrollRect, Platform::RectTransform& target,
                                          bool vertical, float targetOffset, float durationSeconds,
                                          Platform::Ease ease);

    struct Box {
        Platform::Vector3 center;
        Platform::Vector3 extents;
        Platform::Vector3 Size() const { return extents * 2.0f; }
    };
    // The box spanned by the source's world corners in the target's local space.
    static Box TransformBoundsTo(const Platform::RectTransform* source, const Platform::RectTransform& target);
    // The distance as a share of the content's hidden length; 0 (no move) when nothing is hidden.
    static float NormalizeScrollDistance(Platform::ScrollRect& scrollRect, int axis, float distance);
    // Tweens the normalized position on the axis (0 horizontal, 1 vertical); the tween dies with
    // the view.
    static Platform::Tween MoveNormalizedPositionSmooth(Platform::ScrollRect& scrollRect, float position, int axis,
                                                        float durationSeconds, Platform::Ease ease);

private:
    static Platform::Vector2 CalculateFocusedScrollPosition(Platform::ScrollRect& scrollRect,
                                                            Platform::RectTransform& item, Platform::Vector2 offset);
    static Platform::Vector2 CalculateFocusedScrollPosition(Platform::ScrollRect& scrollRect,
                                                            Platform::Vector2 focusPoint);
};

} // namespace Orvane::UI
