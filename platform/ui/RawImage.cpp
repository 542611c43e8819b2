/*
 * Shows a texture through a UV window on a single quad. The setters mark the graphic dirty only on
 * a real change, so assigning the same value again costs no rebuild.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

#include "platform/scene/RectTransform.h"

namespace Platform {

void RawImage::SetTexture(std::shared_ptr<Texture> texture)
{
    if (texture == _texture) {
        return;
    }
    _texture = std::move(texture);
    SetAllDirty();
}

void RawImage::SetUvRect(const Rect& uvRect)
{
    if (uvRect == _uvRect) {
        return;
    }
    _uvRect = uvRect;
    // The texture stays the same, so only the quad's UVs need rebuilding.
    SetVerticesDirty();
}

const Texture* RawImage::MainTexture() const
{
    // A texture can be destroyed while this object still shares ownership of it.
    return _texture && !_texture->IsDestroyed() ? _texture.get() : nullptr;
}

void RawImage::SetNativeSize()
{
    const Texture* texture = MainTexture();
    if (texture == nullptr) {
        return;
    }
    const float width = std::round(static_cast<float>(texture->Width()) * _uvRect.width);
    const float height = std::round(static_cast<float>(texture->Height()) * _uvRect.height);
    RectTransform& rect = Transform();
    // With both anchors at one point, the size delta is the size itself.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(Vector2(width, height));
}

void RawImage::OnPopulateMesh(VertexHelper& mesh)
{
    AddQuad(mesh, GetPixelAdjustedRect(), _uvRect.Min(), _uvRect.Max(), VertexColor());
}

} // namespace Platform
