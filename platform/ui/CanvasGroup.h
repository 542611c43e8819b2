#pragma once

#include "platform/scene/Component.h"

namespace Platform {

class Node;

// Alpha and input switches for a whole subtree. Groups multiply down the tree until a group
// that ignores its parents; a disabled group, or one on an inactive node, has no effect.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    // Selectables below hear of the change, so their looks follow.
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The values that apply to a node: its own groups and those above it.
    static float AlphaInHierarchy(const Node& node);
    static bool InteractableInHierarchy(const Node& node);
    static bool BlocksRaycastsInHierarchy(const Node& node);

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifySelectables();

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Platform
