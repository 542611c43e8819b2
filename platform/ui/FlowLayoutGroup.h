#pragma once

#include <vector>

#include "platform/ui/LayoutGroup.h"

namespace Platform {

// Children left to right at their preferred sizes (or their own sizes when the group does not
// control them), wrapping to a new row when the next one would pass the right padding; each
// row is aligned by the child alignment, children within a row by it too.
class FlowLayoutGroup : public LayoutGroup {
public:
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { Set(_spacing, spacing); }
    void SetChildControlSize(bool value) { Set(_controlSize, value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { }
    void SetLayoutVertical() override;

private:
    struct Row {
        std::size_t first;
        std::size_t end;
        float width;
        float height;
    };
    Vector2 ChildSize(const RectTransform& child) const;
    std::vector<Row> Rows(float width) const;

    Vector2 _spacing;
    bool _controlSize = true;
};

} // namespace Platform
