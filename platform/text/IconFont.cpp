/*
 * Draws single icon glyphs into square textures and keeps the finished sprites. Glyph and Badge
 * only choose colours and sizes and build the key; Draw looks the key up, rasterises the glyph,
 * blends it pixel by pixel over a disc or a clear ground, and stores the sprite. A failed draw
 * returns null and is not stored, so it is tried again on the next call.
 */
#include "platform/text/IconFont.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Texture2D.h"
#include "platform/text/FontLibrary.h"

namespace Platform {

namespace {

// Makes a colour one ordered integer for the map key: 255, 184, 46, 255 becomes 0xFFB82EFF.
std::uint32_t Packed(Color32 c)
{
    return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
           (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}

// Straight-alpha "over": `top` with its alpha scaled by `coverage` over `bottom`.
Color32 Over(Color32 top, float coverage, Color32 bottom)
{
    const float ta = top.a / 255.0f * coverage;
    const float ba = bottom.a / 255.0f;
    const float a = ta + ba * (1.0f - ta);
    // Avoids dividing by zero below, and keeps the top colour in a fully clear pixel.
    if (a <= 0.0f) {
        return Color32{top.r, top.g, top.b, 0};
    }
    const auto mix = [&](std::uint8_t t, std::uint8_t b) {
        // Dividing by the result's alpha keeps the colour unmultiplied. Opaque white at coverage
        // 0.5 over opaque black gives 127.5, rounded to 128.
        return static_cast<std::uint8_t>(std::lround((t * ta + b * ba * (1.0f - ta)) / a));
    };
    return Color32{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                   static_cast<std::uint8_t>(std::lround(a * 255.0f))};
}

} // namespace

std::shared_ptr<IconFont> IconFont::Default()
{
    // Looked up once per process; a null result is kept as well, so a font installed later is not
    // noticed until a restart.
    static const std::shared_ptr<IconFont> font = []() -> std::shared_ptr<IconFont> {
        auto face = FontLibrary::Shared().Face(MaterialIconsFile);
        return face ? std::make_shared<IconFont>(face) : nullptr;
    }();
    return font;
}

std::shared_ptr<Sprite> IconFont::Glyph(char32_t codepoint, int size)
{
    const Color32 white{255, 255, 255, 255};
    return Draw(Key{codepoint, size, Packed(white), 0, size}, codepoint, size, size, white, nullptr);
}

std::shared_ptr<Sprite> IconFont::Badge(char32_t codepoint, int size, Color32 ink, Color32 backdrop, float glyphScale)
{
    // A size of 96 at scale 0.6 gives 57.6, rounded to 58; the floor of 1 keeps a tiny scale from
    // asking for size 0.
    const int glyphSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * glyphScale)));
    return Draw(Key{codepoint, size, Packed(ink), Packed(backdrop), glyphSize}, codepoint, size, glyphSize, ink,
                &backdrop);
}

std::shared_ptr<Sprite> IconFont::Draw(const Key& key, char32_t codepoint, int size, int glyphSize, Color32 ink,
                                       const Color32* backdrop)
{
    if (auto it = _sprites.find(key); it != _sprites.end()) {
        return it->second;
    }
    // A missing face or a size that is not positive becomes glyph 0, the same as a missing
    // character, so one test below covers all three.
    const std::uint32_t glyph = _face && size > 0 ? _face->GlyphIndex(codepoint) : 0;
    GlyphBitmap bitmap;
    // Colour bitmaps are refused because the loop below reads one coverage byte per pixel.
    if (glyph == 0 || !_face->Rasterize(glyph, glyphSize, false, false, bitmap) || bitmap.color) {
        return nullptr;
    }
    auto texture = Texture2D::Create(size, size, "Icon " + std::to_string(static_cast<unsigned>(codepoint)));
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Fill(Color32{ink.r, ink.g, ink.b, 0});
    const float radius = static_cast<float>(size) / 2.0f;
    // Icons sit centred by their ink, whatever side bearings the font gives them.
    const int ox = (size - bitmap.width) / 2;
    // Negative when the bitmap is larger than the square; the bounds test in the loop then crops
    // it on both sides.
    const int oy = (size - bitmap.height) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color32 below{ink.r, ink.g, ink.b, 0};
            if (backdrop != nullptr) {
                // Distances are measured from pixel centres. For size 96 the radius is 48: pixel
                // (48, 4) lies about 43.5 away and is fully covered, while corner (0, 0) lies
                // about 67 away and stays clear.
                const float dx = static_cast<float>(x) + 0.5f - radius;
                const float dy = static_cast<float>(y) + 0.5f - radius;
                // One pixel of soft edge keeps the disc round at small sizes.
                const float edge = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                below = Over(*backdrop, edge, Color32{backdrop->r, backdrop->g, backdrop->b, 0});
            }
            const int bx = x - ox;
            const int by = y - oy;
            float coverage = 0.0f;
            if (bx >= 0 && by >= 0 && bx < bitmap.width && by < bitmap.height) {
                coverage = bitmap.pixels[static_cast<std::size_t>(by) * bitmap.width + bx] / 255.0f;
            }
            // Bitmap rows run downwards, texture rows upwards.
            texture->SetPixel32(x, size - 1 - y, Over(ink, coverage, below));
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                 Vector2(0.5f, 0.5f), 1.0f);
    _sprites.emplace(key, sprite);
    return sprite;
}

} // namespace Platform
