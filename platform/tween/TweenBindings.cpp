/*
 * Ties properties of interface objects to tweens. The public methods differ only in the getter and
 * setter they hand to Bind, which wraps both in a weak reference, makes the tween and marks the
 * object as its target. The getter supplies the start value when the tween starts, so a tween made
 * now and started later continues from whatever the property holds then.
 */
#include "platform/tween/TweenBindings.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

namespace {

// Getter and setter read the object through a weak reference, so a tween outliving its object
// (killed only at the next step) never touches freed memory.
template <class T, class Object, class Get, class Set>
Tween Bind(Object& object, T endValue, float duration, Get get, Set set)
{
    WeakRef<Object> weak = object.template WeakAs<Object>();
    Tween tween = Tweens::To(std::function<T()>([weak, get]() -> T {
                                 Object* o = weak.Get();
                                 // The getter has to return something when the object is gone; the
                                 // setter then writes nothing, so this value does not reach the
                                 // object.
                                 return o != nullptr ? get(*o) : T{};
                             }),
                             std::function<void(T)>([weak, set](T value) {
                                 if (Object* o = weak.Get()) {
                                     set(*o, value);
                                 }
                             }),
                             endValue, duration);
    // The address is that of the parameter's type: for an Image passed to FadeTo it is its Graphic
    // base.
    tween.SetTarget(&object);
    // Checked by TweenCore before a step and before completing, so a tween whose object is gone
    // ends with no completion callback.
    tween.Core()->targetAlive = [weak] { return !weak.Expired(); };
    return tween;
}

} // namespace

Tween TweenBindings::ColorTo(Graphic& graphic, Color endValue, float duration)
{
    return Bind<Color>(
        graphic, endValue, duration, [](Graphic& g) { return g.GetColor(); },
        [](Graphic& g, Color c) { g.SetColor(c); });
}

Tween TweenBindings::FadeTo(Graphic& graphic, float alpha, float duration)
{
    // Only the alpha is read and written, unlike ColorTo, which interpolates the alpha together
    // with the other channels.
    return Bind<float>(
        graphic, alpha, duration, [](Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float a) { g.SetAlpha(a); });
}

Tween TweenBindings::FadeTo(CanvasGroup& group, float alpha, float duration)
{
    return Bind<float>(
        group, alpha, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

Tween TweenBindings::ScaleTo(RectTransform& rect, Vector3 endValue, float duration)
{
    return Bind<Vector3>(
        rect, endValue, duration, [](RectTransform& r) { return r.LocalScale(); },
        [](RectTransform& r, Vector3 s) { r.SetLocalScale(s); });
}

Tween TweenBindings::ScaleTo(RectTransform& rect, float uniform, float duration)
{
    // Goes through the Vector3 overload, so the z scale is animated too.
    return ScaleTo(rect, Vector3(uniform, uniform, uniform), duration);
}

Tween TweenBindings::SizeDeltaTo(RectTransform& rect, Vector2 endValue, float duration)
{
    return Bind<Vector2>(
        rect, endValue, duration, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, Vector2 s) { r.SetSizeDelta(s); });
}

Tween TweenBindings::AnchorPosTo(RectTransform& rect, Vector2 endValue, float duration)
{
    return Bind<Vector2>(
        rect, endValue, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
}

Tween TweenBindings::NormalizedPosTo(ScrollRect& scroll, Vector2 endValue, float duration)
{
    return Bind<Vector2>(
        scroll, endValue, duration, [](ScrollRect& s) { return s.NormalizedPosition(); },
        [](ScrollRect& s, Vector2 value) { s.SetNormalizedPosition(value); });
}

} // namespace Platform
