/*
 * Turns a sprite and a few settings into quads. Setters store a value and mark the graphic dirty;
 * the mesh is built later in OnPopulateMesh, which picks one builder by type, or the base class's
 * mesh when there is no live sprite. Simple and Filled draw into DrawingRect, which can keep the
 * sprite's aspect, while Sliced with a border uses the whole adjusted rectangle. PixelsPerUnit
 * ties sprite pixels to canvas units for both the native size and the slice borders.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"

namespace Platform {

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    // The same sprite again causes no rebuild; a different one can change the texture as well as
    // the UVs, so everything is marked.
    if (sprite == _sprite) {
        return;
    }
    _sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type)
{
    _type = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value)
{
    _preserveAspect = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value)
{
    _fillCenter = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method)
{
    _fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin)
{
    _fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount)
{
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value)
{
    // The floor keeps this factor of the divisor in Sliced above zero.
    _pixelsPerUnitMultiplier = std::max(0.01f, value);
    SetVerticesDirty();
}

float Image::PixelsPerUnit() const
{
    // Without a live sprite or a canvas, the side concerned falls back to 100. A sprite at 100
    // over a reference of 50 gives 2, so 100 pixels span 50 units.
    const float spritePixels = IsAlive(_sprite) ? _sprite->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = HasNode() ? GetCanvas() : nullptr;
    const float reference = canvas != nullptr ? canvas->ReferencePixelsPerUnit() : 100.0f;
    return spritePixels / reference;
}

void Image::SetNativeSize()
{
    if (!IsAlive(_sprite)) {
        return;
    }
    const Vector2 size = _sprite->GetRect().Size() / PixelsPerUnit();
    RectTransform& rect = Transform();
    // With both anchors at one point the parent's size adds nothing, so the size delta is the full
    // size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(size);
    SetAllDirty();
}

const Texture* Image::MainTexture() const
{
    return IsAlive(_sprite) ? _sprite->GetTexture().get() : nullptr;
}

Rect Image::DrawingRect() const
{
    Rect r = GetPixelAdjustedRect();
    // An empty rectangle is returned as it is, since the ratio below divides by its height.
    if (!_preserveAspect || !IsAlive(_sprite) || r.width <= 0.0f || r.height <= 0.0f) {
        return r;
    }
    // Shrinks one side to the sprite's aspect, keeping the pivot point in place.
    const Vector2 spriteSize = _sprite->GetRect().Size();
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = Transform().Pivot();
    if (spriteRatio > rectRatio) {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        // A square sprite in a 200 by 100 rectangle becomes 100 wide; with pivot 0.5 the left edge
        // moves in by 50.
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& mesh)
{
    if (!IsAlive(_sprite)) {
        Graphic::OnPopulateMesh(mesh);
        return;
    }
    switch (_type) {
    case Type::Simple:
        Simple(mesh);
        return;
    case Type::Sliced:
        Sliced(mesh);
        return;
    case Type::Filled:
        Filled(mesh);
        return;
    }
}

void Image::Simple(VertexHelper& mesh) const
{
    AddQuad(mesh, DrawingRect(), _sprite->UvMin(), _sprite->UvMax(), VertexColor());
}

void Image::Sliced(VertexHelper& mesh) const
{
    const SpriteBorder& border = _sprite->Border();
    // No border means one stretched quad, which also respects the aspect setting.
    if (border.IsZero()) {
        Simple(mesh);
        return;
    }
    const Rect r = GetPixelAdjustedRect();
    const float unitsPerPixel = 1.0f / (PixelsPerUnit() * _pixelsPerUnitMultiplier);
    float left = border.left * unitsPerPixel, right = border.right * unitsPerPixel;
    float bottom = border.bottom * unitsPerPixel, top = border.top * unitsPerPixel;
    // Borders wider than the rectangle shrink together so the corners still meet.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 10 and 10 in a width of 10 scale by 0.5 to 5 each, leaving no middle column.
        const float scale = r.width / (left + right);
        left *= scale;
        right *= scale;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float scale = r.height / (bottom + top);
        bottom *= scale;
        top *= scale;
    }
    const auto& texture = *_sprite->GetTexture();
    const Vector2 uvMin = _sprite->UvMin();
    const Vector2 uvMax = _sprite->UvMax();
    const float texW = static_cast<float>(texture.Width());
    const float texH = static_cast<float>(texture.Height());
    const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    // UV cuts use the unscaled border in texels, so squeezed corners still show their whole part
    // of the sprite.
    const float us[4] = {uvMin.x, uvMin.x + border.left / texW, uvMax.x - border.right / texW, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + border.bottom / texH, uvMax.y - border.top / texH, uvMax.y};
    const Color32 c = VertexColor();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !_fillCenter) {
                continue;
            }
            // Columns and rows squeezed to nothing add no quad.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) {
                continue;
            }
            AddQuad(mesh, Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]), Vector2(us[x], vs[y]),
                    Vector2(us[x + 1], vs[y + 1]), c);
        }
    }
}

void Image::Filled(VertexHelper& mesh) const
{
    if (_fillAmount <= 0.0f) {
        return;
    }
    Rect r = DrawingRect();
    Vector2 uvMin = _sprite->UvMin();
    Vector2 uvMax = _sprite->UvMax();
    const bool fromEnd = _fillOrigin == FillOrigin::End;
    if (_fillMethod == FillMethod::Horizontal) {
        const float width = r.width * _fillAmount;
        const float uvWidth = (uvMax.x - uvMin.x) * _fillAmount;
        if (fromEnd) {
            // XMax depends on the width, so the left edge has to move before the width is changed.
            // Amount 0.25 of a 200 wide rectangle keeps the last 50.
            r.x = r.XMax() - width;
            uvMin.x = uvMax.x - uvWidth;
        } else {
            uvMax.x = uvMin.x + uvWidth;
        }
        r.width = width;
    } else {
        const float height = r.height * _fillAmount;
        const float uvHeight = (uvMax.y - uvMin.y) * _fillAmount;
        if (fromEnd) {
            r.y = r.YMax() - height;
            uvMin.y = uvMax.y - uvHeight;
        } else {
            uvMax.y = uvMin.y + uvHeight;
        }
        r.height = height;
    }
    AddQuad(mesh, r, uvMin, uvMax, VertexColor());
}

} // namespace Platform
