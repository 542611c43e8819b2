/*
 * Rewrites a graphic's mesh so that its texture coordinates are fractions of a background
 * rectangle, after an optional alpha fade along a direction. The setters, a size change and, when
 * enabled, LateUpdate merely mark the vertices dirty; the work happens in ModifyMesh when the
 * graphic rebuilds. With no background or an empty mesh, ModifyMesh leaves the vertices alone.
 */
#include "src/ui/MatchBackgroundSprite.h"

#include <algorithm>
#include <limits>

#include "platform/scene/RectTransform.h"
#include "platform/ui/Graphic.h"

namespace Orvane::UI {

void MatchBackgroundSprite::SetBackground(Platform::RectTransform* background)
{
    if (background == _background)
        return;
    _background = background;
    UpdateVertices();
}

void MatchBackgroundSprite::SetAlphaGradient(bool add, Platform::Vector2 direction)
{
    _addAlphaGradient = add;
    _alphaGradientDirection = direction;
    UpdateVertices();
}

void MatchBackgroundSprite::UpdateVertices()
{
    if (!HasNode())
        return;
    if (auto* graphic = GetComponent<Platform::Graphic>())
        graphic->SetVerticesDirty();
}

void MatchBackgroundSprite::LateUpdate()
{
    if (_updateEveryFrame)
        UpdateVertices();
}

void MatchBackgroundSprite::ModifyMesh(Platform::VertexHelper& mesh)
{
    if (!_background || mesh.VertexCount() == 0)
        return;
    Corners = Transform().GetWorldCorners();
    BgCorners = _background->GetWorldCorners();
    std::vector<Platform::UIVertex>& vertices = mesh.Vertices();

    if (_addAlphaGradient) {
        float min = std::numeric_limits<float>::max();
        float max = std::numeric_limits<float>::lowest();
        for (const Platform::UIVertex& v : vertices) {
            const float p = v.position.x * _alphaGradientDirection.x + v.position.y * _alphaGradientDirection.y;
            min = std::min(min, p);
            max = std::max(max, p);
        }
        // A mesh flat along the direction has no gradient to draw.
        if (max > min)
            for (Platform::UIVertex& v : vertices) {
                const float p = v.position.x * _alphaGradientDirection.x + v.position.y * _alphaGradientDirection.y;
                // Alpha is 0 at the largest projection and unchanged at the smallest. With
                // direction (0, -1) and y from 0 to 100, the bottom projects to 0 and gets factor
                // 0, the top projects to -100 and gets 1.
                const float factor = std::clamp((p - max) / (min - max), 0.0f, 1.0f);
                v.color.a = static_cast<std::uint8_t>(static_cast<float>(v.color.a) * factor);
            }
    }

    const float backgroundWidth = BgCorners[3].x - BgCorners[0].x;
    const float backgroundHeight = BgCorners[1].y - BgCorners[0].y;
    // Avoids dividing by zero; a fade applied above stays.
    if (backgroundWidth == 0.0f || backgroundHeight == 0.0f)
        return;
    for (Platform::UIVertex& v : vertices) {
        // For a background spanning x 0 to 400 and a graphic spanning 100 to 200, u 0.5 lies at
        // 150 and becomes 150 / 400 = 0.375.
        const float u = (Corners[0].x + (Corners[3].x - Corners[0].x) * v.uv0.x - BgCorners[0].x) / backgroundWidth;
        const float w = (Corners[0].y + (Corners[1].y - Corners[0].y) * v.uv0.y - BgCorners[0].y) / backgroundHeight;
        v.uv0 = Platform::Vector2(u, w);
        v.uv0zw = Platform::Vector2(0.0f, 0.0f);
    }
}

} // namespace Orvane::UI
