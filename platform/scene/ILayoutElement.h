#pragma once

namespace Platform {

// A component that reports the sizes a layout group may give its node. The rebuild calls the
// Calculate steps children first, so a group can read its children's values.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    // Where several elements sit on one node the highest priority answers.
    virtual int LayoutPriority() const = 0;
};

// A component whose node a layout group must skip.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace Platform
