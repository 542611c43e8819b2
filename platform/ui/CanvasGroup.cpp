#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/Selectable.h"

namespace Platform {

namespace {

// Visits the groups that apply to the node, nearest first, until one ignores its parents.
// The visitor returns false to stop early.
template <class Visit>
void ForEachApplyingGroup(const Node& node, Visit visit)
{
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(&n->GetComponentAt(i));
            if (group == nullptr || !group->IsActiveAndEnabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            if (group->IgnoreParentGroups()) {
                return;
            }
        }
    }
}

} // namespace

void CanvasGroup::SetInteractable(bool value)
{
    if (_interactable == value) {
        return;
    }
    _interactable = value;
    NotifySelectables();
}

void CanvasGroup::OnEnable()
{
    NotifySelectables();
}

void CanvasGroup::OnDisable()
{
    NotifySelectables();
}

void CanvasGroup::NotifySelectables()
{
    if (!HasNode()) {
        return;
    }
    for (Selectable* selectable : GetNode().GetComponentsInChildren<Selectable>()) {
        selectable->OnCanvasGroupChanged();
    }
}

void CanvasGroup::SetAlpha(float alpha)
{
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::AlphaInHierarchy(const Node& node)
{
    float alpha = 1.0f;
    ForEachApplyingGroup(node, [&](const CanvasGroup& group) {
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

namespace {

// A switch is on for the node only when every group that applies has it on.
bool AllApplyingGroups(const Node& node, bool (CanvasGroup::*flag)() const)
{
    bool result = true;
    ForEachApplyingGroup(node, [&](const CanvasGroup& group) {
        result = (group.*flag)();
        return result;
    });
    return result;
}

} // namespace

bool CanvasGroup::InteractableInHierarchy(const Node& node)
{
    return AllApplyingGroups(node, &CanvasGroup::Interactable);
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const Node& node)
{
    return AllApplyingGroups(node, &CanvasGroup::BlocksRaycasts);
}

} // namespace Platform
