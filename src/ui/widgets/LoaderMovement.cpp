/*
 * Loops a mask's width from zero to full and back with two tweens in sequence. Between them the
 * mask and the logo are re-anchored to the other edge, so the band leaves on the side opposite to
 * where it entered.
 */
#include "src/ui/widgets/LoaderMovement.h"

#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"

namespace Orvane::UI {

namespace {
const Platform::Vector2 ToLeftAnchorMin{0, 0};
const Platform::Vector2 ToLeftAnchorMax{0, 1};
const Platform::Vector2 ToLeftPivot{0, 0.5f};
const Platform::Vector2 ToRightAnchorMin{1, 0};
const Platform::Vector2 ToRightAnchorMax{1, 1};
const Platform::Vector2 ToRightPivot{1, 0.5f};
} // namespace

void LoaderMovement::Awake()
{
    // Measured here because OnEnable sets the width to zero before each start.
    if (_maskTransform)
        _maskWidth = _maskTransform->GetRect().width;
}

void LoaderMovement::Anchor(Platform::Vector2 anchorMin, Platform::Vector2 anchorMax, Platform::Vector2 pivot)
{
    for (Platform::RectTransform* rect : {_maskTransform, _logoTransform}) {
        if (!rect)
            continue;
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
    }
}

void LoaderMovement::OnEnable()
{
    if (!_maskTransform)
        return;
    _maskTransform->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, 0.0f);
    // Needed on every enable, since a loop killed while shrinking leaves the right edge anchored.
    Anchor(ToLeftAnchorMin, ToLeftAnchorMax, ToLeftPivot);
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // The anchors span the parent's height, so a y delta of 0 keeps the full height while only the
    // width changes.
    sequence.Append(
        Platform::TweenBindings::SizeDeltaTo(*_maskTransform, {_maskWidth, 0}, _maskFillSeconds).OnComplete([this] {
            Anchor(ToRightAnchorMin, ToRightAnchorMax, ToRightPivot);
        }));
    sequence.Append(Platform::TweenBindings::SizeDeltaTo(*_maskTransform, {0, 0}, _maskFillSeconds).OnComplete([this] {
        Anchor(ToLeftAnchorMin, ToLeftAnchorMax, ToLeftPivot);
    }));
    sequence.SetLoops(-1, Platform::LoopType::Restart).SetEase(_maskEase).SetLink(GetNode());
    _maskSequence = sequence;
}

void LoaderMovement::OnDisable()
{
    _maskSequence.Kill();
}

} // namespace Orvane::UI
