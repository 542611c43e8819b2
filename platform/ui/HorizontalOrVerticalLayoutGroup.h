#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Platform {

// Children in one row or column: spacing between them, each child's size taken from its
// layout sizes when the group controls that axis (else its own), and surplus space shared by
// flexible sizes (force-expand makes every child at least 1 flexible).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { Set(_spacing, spacing); }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    void SetChildForceExpandWidth(bool value) { Set(_forceExpand[0], value); }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandHeight(bool value) { Set(_forceExpand[1], value); }
    bool ChildControlWidth() const { return _control[0]; }
    void SetChildControlWidth(bool value) { Set(_control[0], value); }
    bool ChildControlHeight() const { return _control[1]; }
    void SetChildControlHeight(bool value) { Set(_control[1], value); }
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool value) { Set(_reverse, value); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    bool _forceExpand[2] = {true, true};
    bool _control[2] = {true, true};
    bool _reverse = false;
};

} // namespace Platform
