#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture2D.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"

namespace Platform {

// Border widths in pixels for nine-slicing, measured inwards from each edge of the sprite.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
    friend constexpr bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// A rectangle of a texture drawn as a picture. The sprite shares its texture; destroying the sprite
// leaves the texture alone.
class Sprite {
public:
    // rect is in texture pixels from the bottom-left, pivot is normalised within rect.
    // A rectangle outside the texture or a non-positive pixels-per-unit throws std::invalid_argument.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});

    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    const Rect& GetRect() const { return _rect; }
    // Normalised pivot (0..1 within the rectangle).
    Vector2 Pivot() const { return _pivot; }
    Vector2 PivotPixels() const { return Vector2::Scale(_pivot, _rect.Size()); }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    const SpriteBorder& Border() const { return _border; }
    // Texture coordinates of the rectangle's corners (min and max).
    Vector2 UvMin() const;
    Vector2 UvMax() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Drops the texture reference; the sprite then draws nothing.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, SpriteBorder border);

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit = 100.0f;
    SpriteBorder _border;
    std::string _name;
    bool _destroyed = false;
};

// Whether the sprite exists and was not destroyed, as the engine's null test on objects.
inline bool IsAlive(const std::shared_ptr<Sprite>& sprite)
{
    return sprite && !sprite->IsDestroyed();
}

} // namespace Platform
