#pragma once

namespace Platform {

enum class CanvasUpdate { Prelayout, Layout, PostLayout, PreRender, LatePreRender };

// Something rebuilt at the layout step of a frame (or on ForceUpdateCanvases) after it was
// registered with the scene's CanvasUpdateRegistry: layouts first, then graphics.
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;

    virtual void Rebuild(CanvasUpdate stage) = 0;
    virtual void LayoutComplete() { }
    virtual void GraphicUpdateComplete() { }
};

} // namespace Platform
