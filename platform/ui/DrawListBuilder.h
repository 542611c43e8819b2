#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/scene/Rect.h"

namespace Platform {

class Canvas;
class Node;
class RenderTexture;
class Scene;

// Turns the canvases of a scene into draw lists after layout: every active graphic's mesh in
// hierarchy order, coloured by the canvas groups' alpha, clipped by the masks above it, canvases
// ordered by sorting order (ties in hierarchy order). Canvases with a CanvasRenderTarget get a
// list of their own, drawn into their texture before the screen.
class DrawListBuilder {
public:
    struct TargetList {
        std::shared_ptr<RenderTexture> texture;
        DrawList list;
    };

    // `screen` receives the screen canvases for a target of width x height pixels; `targets`
    // one list per render-texture canvas (reusing its elements' storage).
    void Build(Scene& scene, int width, int height, DrawList& screen, std::vector<TargetList>& targets);

private:
    struct Mapping {
        // World (y up) to target pixels (y down): x' = (x - ox) * sx, y' = (oy - y) * sy.
        float ox = 0.0f, oy = 0.0f, sx = 1.0f, sy = 1.0f;
    };
    void CollectCanvases(Scene& scene);
    void Visit(const Node& node, const Node& canvasRoot, float alpha, const std::optional<Rect>& clip,
               const Mapping& map, DrawList& out);

    std::vector<Canvas*> _canvases;
    std::vector<std::vector<int>> _orderKeys;
    std::vector<std::size_t> _order;
    std::vector<DrawVertex> _points;
    std::vector<int> _uses;
    // The list the last graphic went to, and whether it was opaque rectangles.
    const DrawList* _lastList = nullptr;
    bool _lastOpaque = false;
    bool _maskNoted = false;
};

} // namespace Platform
