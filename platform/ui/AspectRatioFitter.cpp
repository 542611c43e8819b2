/*
 * Resizes its own rectangle so that width divided by height matches the stored ratio. The setters
 * and the component callbacks all lead to UpdateRect, which derives one side from the other or
 * measures against the parent, as the mode says.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Platform {

void AspectRatioFitter::SetAspectMode(AspectMode mode)
{
    _mode = mode;
    UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio)
{
    // The negated comparison refuses NaN as well, which a plain ratio <= 0 test would let through
    // to the division in UpdateRect.
    if (!(ratio > 0.0f)) {
        return;
    }
    _aspectRatio = ratio;
    UpdateRect();
}

void AspectRatioFitter::OnEnable()
{
    UpdateRect();
}

void AspectRatioFitter::OnRectTransformDimensionsChange()
{
    UpdateRect();
}

void AspectRatioFitter::OnTransformParentChanged()
{
    UpdateRect();
}

void AspectRatioFitter::UpdateRect()
{
    // Our own size changes call back into here.
    if (_updating || !HasNode() || !IsActiveAndEnabled()) {
        return;
    }
    // Each case leaves by break, never by return, so that the flag is cleared at the end; left
    // set, it would block every later update.
    _updating = true;
    RectTransform& rect = Transform();
    switch (_mode) {
    case AspectMode::None:
        break;
    case AspectMode::WidthControlsHeight:
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect.GetRect().width / _aspectRatio);
        break;
    case AspectMode::HeightControlsWidth:
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect.GetRect().height * _aspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const Node* parent = GetNode().Parent();
        if (parent == nullptr) {
            break;
        }
        const Vector2 size = parent->Transform().GetRect().Size();
        // With ratio 2 and a 300 x 100 parent, 100 * 2 = 200 is below 300, so FitInParent gives
        // 200 x 100 and EnvelopeParent 300 x 150.
        const bool widthLimits = (size.y * _aspectRatio < size.x) == (_mode == AspectMode::FitInParent);
        const Vector2 wanted =
            widthLimits ? Vector2(size.y * _aspectRatio, size.y) : Vector2(size.x, size.x / _aspectRatio);
        rect.SetAnchorMin(Vector2(0.0f, 0.0f));
        rect.SetAnchorMax(Vector2(1.0f, 1.0f));
        rect.SetAnchoredPosition(Vector2(0.0f, 0.0f));
        // With the anchors on the parent's corners the size delta is relative to the parent's
        // size: 200 x 100 inside 300 x 100 needs (-100, 0).
        rect.SetSizeDelta(wanted - size);
        break;
    }
    }
    _updating = false;
}

} // namespace Platform
