/*
 * Widens a layout group's padding by the safe-area insets, starting each time from the padding
 * captured at creation.
 */
#include "src/ui/SafeAreaLayoutGroupExpander.h"

namespace Orvane::UI {

void SafeAreaLayoutGroupExpander::SetLayoutGroup(Platform::LayoutGroup* group)
{
    _layoutGroup =
        group != nullptr ? group->WeakAs<Platform::LayoutGroup>() : Platform::WeakRef<Platform::LayoutGroup>();
}

void SafeAreaLayoutGroupExpander::CaptureOnCreate()
{
    // A group set beforehand wins over the one found on the node.
    if (_layoutGroup.Get() == nullptr)
        SetLayoutGroup(GetNode().GetComponent<Platform::LayoutGroup>());
    if (Platform::LayoutGroup* group = _layoutGroup.Get())
        _originalPadding = group->Padding();
}

void SafeAreaLayoutGroupExpander::ApplySafeArea(Platform::Rect)
{
    // Starting from the group's current padding instead would add the insets again on every call.
    if (Platform::LayoutGroup* group = _layoutGroup.Get())
        group->SetPadding(ExpandedPadding(_originalPadding));
}

} // namespace Orvane::UI
