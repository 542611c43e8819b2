#pragma once

#include <vector>

#include "platform/input/BaseRaycaster.h"

namespace Platform {

class Canvas;
class Graphic;

// Put beside a Canvas so its graphics take pointer hits: raycast targets that are active,
// let through by their canvas groups and clipping masks and contain the point. Later-drawn
// graphics come first. A nested canvas with its own raycaster answers for its graphics.
class GraphicRaycaster final : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    // The sorting order that places a canvas's graphics among other canvases.
    static int SortingOrderOf(const Canvas& canvas);

private:
    std::vector<Graphic*> _graphics;
};

} // namespace Platform
