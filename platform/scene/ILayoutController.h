#pragma once

namespace Platform {

// A component that sets rect sizes and positions during a layout rebuild, parents first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;

    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Controls the rects of its node's children (layout groups); marks the root of a rebuild.
class ILayoutGroup : public ILayoutController { };

// Controls its own node's rect (size fitters, aspect fitters); runs before groups on a node.
class ILayoutSelfController : public ILayoutController { };

} // namespace Platform
