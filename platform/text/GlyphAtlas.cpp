/*
 * Packs rendered glyph bitmaps into one texture, in shelves that fill left to right and stack
 * upwards. Get answers from its map or rasterises the glyph and hands it to Place, which finds
 * room, calls Grow when the height runs out, and copies the pixels. Entries are not erased and the
 * map does not move its elements, so a returned pointer stays good as long as the atlas. Keys hold
 * the face's address without owning it, so a face must outlive its entries.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

// Clear pixels between neighbours and along the border, so sampling at a glyph's edge does not
// pick up another glyph. The shelf positions start at the same value.
constexpr int Padding = 1;

} // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const noexcept
{
    std::size_t h = std::hash<const void*>()(k.face);
    h ^= (static_cast<std::size_t>(k.glyph) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    // The shift leaves the low bits free for the two style flags: size 24 with bold gives 24 * 8 +
    // 1 = 193.
    h ^= (static_cast<std::size_t>(k.pixelSize) << 3 | static_cast<std::size_t>(k.flags)) + (h << 6) + (h >> 2);
    return h;
}

GlyphAtlas::GlyphAtlas(int width, int height) : _width(width), _height(height) { }

const std::shared_ptr<Texture2D>& GlyphAtlas::Texture() const
{
    // Made on first use: a fallback font's atlas is never drawn from, and filling a megabyte per
    // font is start-up time.
    if (!_texture) {
        _texture = Texture2D::Create(_width, _height, "Glyph Atlas");
        _texture->Fill(Color32{255, 255, 255, 0});
        _texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    return _texture;
}

const AtlasGlyph* GlyphAtlas::Get(const FontFace& face, std::uint32_t glyph, int pixelSize, bool embolden, bool slant)
{
    const Key key{&face, glyph, pixelSize, (embolden ? 1 : 0) | (slant ? 2 : 0)};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return &it->second;
    }
    // Glyphs that failed or have no pixels are remembered apart, so a space is not rasterised
    // again each time it is asked for.
    if (_empty.contains(key)) {
        return nullptr;
    }
    GlyphBitmap bitmap;
    AtlasGlyph placed;
    if (!face.Rasterize(glyph, pixelSize, embolden, slant, bitmap) || bitmap.width == 0 || bitmap.height == 0 ||
        !Place(bitmap, placed)) {
        _empty.emplace(key, true);
        return nullptr;
    }
    placed.pixelSize = pixelSize;
    return &_glyphs.emplace(key, placed).first->second;
}

const AtlasGlyph& GlyphAtlas::Placeholder(int pixelSize)
{
    // Get takes its face by reference, so a null face keeps the box's key apart from those of real
    // glyphs.
    const Key key{nullptr, 0, pixelSize, 0};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return it->second;
    }
    GlyphBitmap box;
    // Size 24 gives a box 12 wide and 16 high with a 1 pixel stroke; top equal to the height
    // stands it on the baseline.
    box.width = std::max(3, pixelSize / 2);
    box.height = std::max(4, pixelSize * 7 / 10);
    box.left = std::max(1, pixelSize / 12);
    box.top = box.height;
    box.pixels.assign(static_cast<std::size_t>(box.width) * box.height, 0);
    const int stroke = std::max(1, pixelSize / 16);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            if (x < stroke || y < stroke || x >= box.width - stroke || y >= box.height - stroke) {
                box.pixels[static_cast<std::size_t>(y) * box.width + x] = 255;
            }
        }
    }
    AtlasGlyph placed;
    if (!Place(box, placed)) {
        placed = AtlasGlyph{};
    }
    placed.pixelSize = pixelSize;
    return _glyphs.emplace(key, placed).first->second;
}

bool GlyphAtlas::Place(const GlyphBitmap& bitmap, AtlasGlyph& out)
{
    Texture();
    const int w = bitmap.width;
    const int h = bitmap.height;
    // Only the height can grow, so a glyph too wide for an empty shelf would never fit.
    if (w + 2 * Padding > _texture->Width()) {
        return false;
    }
    if (_shelfX + w + Padding > _texture->Width()) {
        _shelfY += _shelfHeight + Padding;
        _shelfX = Padding;
        _shelfHeight = 0;
    }
    // One doubling may not be enough for a tall glyph, hence the loop.
    while (_shelfY + h + Padding > _texture->Height()) {
        if (_texture->Height() >= 8192) {
            return false;
        }
        Grow();
    }
    out.x = _shelfX;
    out.y = _shelfY;
    out.width = w;
    out.height = h;
    out.left = bitmap.left;
    out.top = bitmap.top;
    _shelfX += w + Padding;
    _shelfHeight = std::max(_shelfHeight, h);

    // Taken only after any growth, because Grow replaces the texture and its pixels.
    std::span<std::uint8_t> pixels = _texture->MutablePixels();
    const int texWidth = _texture->Width();
    for (int row = 0; row < h; ++row) {
        // Bitmaps run top to bottom, the texture bottom to top.
        const int ty = out.y + (h - 1 - row);
        std::uint8_t* dst = &pixels[(static_cast<std::size_t>(ty) * texWidth + out.x) * 4];
        for (int x = 0; x < w; ++x) {
            if (bitmap.color) {
                std::memcpy(dst + static_cast<std::ptrdiff_t>(x) * 4,
                            &bitmap.pixels[(static_cast<std::size_t>(row) * w + x) * 4], 4);
            } else {
                // Only alpha is written; the white laid down by Fill stays as the colour.
                dst[x * 4 + 3] = bitmap.pixels[static_cast<std::size_t>(row) * w + x];
            }
        }
    }
    return true;
}

void GlyphAtlas::Grow()
{
    const int width = _texture->Width();
    const int height = _texture->Height();
    auto bigger = Texture2D::Create(width, height * 2, _texture->Name());
    bigger->Fill(Color32{255, 255, 255, 0});
    bigger->SetWrapMode(TextureWrapMode::Clamp);
    std::span<const std::uint8_t> old = _texture->Pixels();
    // The width is unchanged and rows start at the bottom, so the old pixels are exactly the first
    // half of the new buffer.
    std::copy(old.begin(), old.end(), bigger->MutablePixels().begin());
    _texture = std::move(bigger);
    // Runs after the swap, so listeners see the larger texture, but before the glyph that forced
    // the growth has been written.
    _onResized.Invoke();
}

} // namespace Platform
