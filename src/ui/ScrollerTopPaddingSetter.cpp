/*
 * Adds a header's height to the top padding of a scroller and of the layout group on its
 * container. Awake finds the scroller and records its first padding, then UpdatePadding applies
 * the sum at once and, on an active node, asks Update to apply it once more. Each pass starts from
 * the recorded padding, so repeated passes do not add up.
 */
#include "src/ui/ScrollerTopPaddingSetter.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RecyclingScroller.h"

namespace Orvane::UI {

void ScrollerTopPaddingSetter::Setup(Platform::RectTransform* target, Platform::RecyclingScroller* scroller)
{
    _target =
        target != nullptr ? target->WeakAs<Platform::RectTransform>() : Platform::WeakRef<Platform::RectTransform>();
    _scroller = scroller != nullptr ? scroller->WeakAs<Platform::RecyclingScroller>()
                                    : Platform::WeakRef<Platform::RecyclingScroller>();
}

void ScrollerTopPaddingSetter::Awake()
{
    if (_scroller.Get() == nullptr)
        Setup(_target.Get(), GetNode().GetComponent<Platform::RecyclingScroller>());
    // Has to be read before the first Apply overwrites it, or the header's height would be counted
    // twice.
    if (Platform::RecyclingScroller* scroller = _scroller.Get())
        _initialPadding = static_cast<int>(scroller->Padding().top);
    UpdatePadding();
}

void ScrollerTopPaddingSetter::UpdatePadding()
{
    Apply();
    // The header may still change size in this frame's layout.
    if (GetNode().ActiveInHierarchy())
        _againNextFrame = true;
}

void ScrollerTopPaddingSetter::Update()
{
    if (!_againNextFrame)
        return;
    // Cleared first, so one request gives one extra pass and not one per frame.
    _againNextFrame = false;
    Apply();
}

void ScrollerTopPaddingSetter::Apply()
{
    Platform::RecyclingScroller* scroller = _scroller.Get();
    Platform::RectTransform* target = _target.Get();
    if (scroller == nullptr || target == nullptr)
        return;
    // Fractions of the height are cut off: a first padding of 16 and a height of 120.7 give 136.
    const float top = static_cast<float>(_initialPadding + static_cast<int>(target->GetRect().height));
    Platform::RectOffset padding = scroller->Padding();
    padding.top = top;
    scroller->SetPadding(padding);
    // The container is reached only once the scroller is awake; until then just the scroller's own
    // padding is set.
    if (!scroller->IsAwake())
        return;
    if (auto* group = scroller->Container().GetNode().GetComponent<Platform::HorizontalOrVerticalLayoutGroup>()) {
        Platform::RectOffset groupPadding = group->Padding();
        groupPadding.top = top;
        group->SetPadding(groupPadding);
    }
}

} // namespace Orvane::UI
