/*
 * Pads a recycling list, and the layout group on its container, by the safe-area insets.
 * CaptureOnCreate stores the starting padding, and each ApplySafeArea derives its target from that
 * copy, so repeated passes do not add up. The list is held by a weak reference, and a pass without
 * it does nothing.
 */
#include "src/ui/SafeAreaScrollerExpander.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"

namespace Orvane::UI {

void SafeAreaScrollerExpander::SetScroller(Platform::RecyclingScroller* scroller)
{
    _scroller = scroller != nullptr ? scroller->WeakAs<Platform::RecyclingScroller>()
                                    : Platform::WeakRef<Platform::RecyclingScroller>();
}

void SafeAreaScrollerExpander::CaptureOnCreate()
{
    // A list given through SetScroller before creation takes precedence over the one on this node.
    if (_scroller.Get() == nullptr)
        SetScroller(GetNode().GetComponent<Platform::RecyclingScroller>());
    if (Platform::RecyclingScroller* scroller = _scroller.Get())
        _originalPadding = scroller->Padding();
}

void SafeAreaScrollerExpander::ApplySafeArea(Platform::Rect)
{
    Platform::RecyclingScroller* scroller = _scroller.Get();
    if (scroller == nullptr)
        return;
    const Platform::RectOffset target = ExpandedPadding(_originalPadding);
    if (scroller->Padding() == target)
        return;
    // Copies just the conformed sides, so the others keep their present values even if these have
    // changed since creation.
    const auto conformed = [this](Platform::RectOffset padding, const Platform::RectOffset& with) {
        if (_conformLeft)
            padding.left = with.left;
        if (_conformRight)
            padding.right = with.right;
        if (_conformBottom)
            padding.bottom = with.bottom;
        if (_conformTop)
            padding.top = with.top;
        return padding;
    };
    scroller->SetPadding(conformed(scroller->Padding(), target));
    if (scroller->GetScrollRect().Content() == nullptr)
        return;
    // Merged into the group's own padding, which may differ from the list's on the sides that are
    // not conformed.
    if (auto* group = scroller->Container().GetNode().GetComponent<Platform::HorizontalOrVerticalLayoutGroup>())
        group->SetPadding(conformed(group->Padding(), target));
}

} // namespace Orvane::UI
