#pragma once

#include "platform/render/Color.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class ScrollRect;

// Tweens of interface objects. Each tween has the object as its target (Tweens::Kill(&object))
// and dies unapplied once the object is destroyed.
class TweenBindings {
public:
    static Tween ColorTo(Graphic& graphic, Color endValue, float duration);
    static Tween FadeTo(Graphic& graphic, float alpha, float duration);
    static Tween FadeTo(CanvasGroup& group, float alpha, float duration);
    static Tween ScaleTo(RectTransform& rect, Vector3 endValue, float duration);
    static Tween ScaleTo(RectTransform& rect, float uniform, float duration);
    static Tween SizeDeltaTo(RectTransform& rect, Vector2 endValue, float duration);
    static Tween AnchorPosTo(RectTransform& rect, Vector2 endValue, float duration);
    // Both normalized positions of a scroll view.
    static Tween NormalizedPosTo(ScrollRect& scroll, Vector2 endValue, float duration);
};

} // namespace Platform
