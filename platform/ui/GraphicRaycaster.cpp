/*
 * Tests the graphics below its canvas against the pointer position and appends a result for each
 * hit, leaving earlier entries in the list alone.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/scene/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Platform {

int GraphicRaycaster::SortingOrderOf(const Canvas& canvas)
{
    // The nearest enabled canvas that overrides sorting or is a root decides. A nested canvas
    // without override under a root of order 5 therefore yields 5, not its own number.
    for (const Node* n = &canvas.GetNode(); n != nullptr; n = n->Parent()) {
        auto* c = n->GetComponent<Canvas>();
        if (c == nullptr || !c->Enabled()) {
            continue;
        }
        if (c->OverrideSorting() || c->IsRootCanvas()) {
            return c->SortingOrder();
        }
    }
    return canvas.SortingOrder();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results)
{
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
        return;
    }
    const int sortingOrder = SortingOrderOf(*canvas);
    _graphics.clear();
    GetNode().GetComponentsInChildren<Graphic>(_graphics);
    int depth = 0;
    for (Graphic* graphic : _graphics) {
        // Counted before any skip, so depth reflects the position among all collected graphics,
        // not among the hits.
        ++depth;
        Canvas* nearest = graphic->GetCanvas();
        if (nearest != canvas && nearest != nullptr) {
            auto* own = nearest->GetComponent<GraphicRaycaster>();
            // Its own raycaster reports these graphics; testing them here too would list them
            // twice.
            if (own != nullptr && own->IsActiveAndEnabled()) {
                continue;
            }
        }
        if (!graphic->Raycast(eventData.position)) {
            continue;
        }
        RaycastResult hit;
        hit.node = &graphic->GetNode();
        hit.module = this;
        hit.sortingOrder = nearest != nullptr ? SortingOrderOf(*nearest) : sortingOrder;
        hit.depth = depth;
        hit.screenPosition = eventData.position;
        results.push_back(hit);
    }
}

} // namespace Platform
