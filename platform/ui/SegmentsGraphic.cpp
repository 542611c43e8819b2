/*
 * Turns the stored pairs of fractions into one quad per visible span. The setters mark the
 * vertices dirty only when the list changed, and OnPopulateMesh rebuilds the mesh from it.
 */
#include "platform/ui/SegmentsGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/VertexHelper.h"

namespace Platform {

void SegmentsGraphic::SetSegments(const std::vector<float>& fractions)
{
    if (fractions == _fractions)
        return;
    // assign keeps the capacity, so a steady number of ranges allocates nothing per frame.
    _fractions.assign(fractions.begin(), fractions.end());
    SetVerticesDirty();
}

void SegmentsGraphic::ClearSegments()
{
    if (_fractions.empty())
        return;
    _fractions.clear();
    SetVerticesDirty();
}

void SegmentsGraphic::OnPopulateMesh(VertexHelper& mesh)
{
    mesh.Clear();
    const Rect rect = GetPixelAdjustedRect();
    const Color32 color = VertexColor();
    for (std::size_t i = 0; i + 1 < _fractions.size(); i += 2) {
        float start = _fractions[i];
        float end = _fractions[i + 1];
        // NaN would slip through the clamp and the check below, because ordered comparisons with
        // it are false.
        if (!std::isfinite(start) || !std::isfinite(end))
            continue;
        start = std::clamp(start, 0.0f, 1.0f);
        end = std::clamp(end, 0.0f, 1.0f);
        if (end <= start)
            continue;
        // In a rectangle at x 10 that is 200 wide, 0.25 to 0.5 gives x 60 and width 50.
        const Rect span(rect.x + rect.width * start, rect.y, rect.width * (end - start), rect.height);
        AddQuad(mesh, span, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
    }
}

} // namespace Platform
