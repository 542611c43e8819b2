/*
 * Checks a sprite's rectangle and scale against its texture once, in Create, and later turns the
 * rectangle into texture coordinates by dividing by the texture's size.
 */
#include "platform/render/Sprite.h"

#include <stdexcept>

namespace Platform {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, SpriteBorder border)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit), _border(border)
{
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border)
{
    if (!texture || texture->IsDestroyed()) {
        throw std::invalid_argument("Sprite needs a live texture");
    }
    // Touching the far edges is allowed: a 64 wide texture accepts a right edge of 64.
    if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.XMax() > static_cast<float>(texture->Width()) || rect.YMax() > static_cast<float>(texture->Height())) {
        throw std::invalid_argument("Sprite rectangle lies outside texture '" + texture->Name() + "'");
    }
    // Negated so that NaN is refused along with zero and negative values.
    if (!(pixelsPerUnit > 0.0f)) {
        throw std::invalid_argument("Sprite pixels per unit must be positive");
    }
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

Vector2 Sprite::UvMin() const
{
    // The texture is gone after Destroy, so the corners collapse to zero instead of reading its
    // size.
    if (!_texture) {
        return {};
    }
    return {_rect.x / static_cast<float>(_texture->Width()), _rect.y / static_cast<float>(_texture->Height())};
}

Vector2 Sprite::UvMax() const
{
    if (!_texture) {
        return {};
    }
    return {_rect.XMax() / static_cast<float>(_texture->Width()),
            _rect.YMax() / static_cast<float>(_texture->Height())};
}

void Sprite::Destroy()
{
    _destroyed = true;
    _texture.reset();
}

} // namespace Platform
