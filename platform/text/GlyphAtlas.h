#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/text/FontFace.h"

namespace Platform {

// Where a glyph sits in its atlas, in atlas pixels (bottom-left origin), and how its bitmap
// lies against the pen position at the size it was rendered.
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int pixelSize = 1;
};

// Glyphs rasterised once into one RGBA8 texture (white, coverage in alpha, so vertex colours
// tint them) and reused. When it is full it doubles its height: existing glyphs keep their
// pixel places but their texture coordinates change, so OnResized asks meshes to rebuild.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 512, int height = 512);

    const std::shared_ptr<Texture2D>& Texture() const;
    // The glyph's place, rendering it on first use; null when it cannot be rendered or has no pixels.
    const AtlasGlyph* Get(const FontFace& face, std::uint32_t glyph, int pixelSize, bool embolden, bool slant);
    // A hollow box drawn for characters that no font of the chain has.
    const AtlasGlyph& Placeholder(int pixelSize);
    std::size_t GlyphCount() const { return _glyphs.size(); }
    Event<>& OnResized() { return _onResized; }

private:
    struct Key {
        const FontFace* face;
        std::uint32_t glyph;
        int pixelSize;
        int flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    bool Place(const GlyphBitmap& bitmap, AtlasGlyph& out);
    void Grow();

    int _width;
    int _height;
    mutable std::shared_ptr<Texture2D> _texture;
    std::unordered_map<Key, AtlasGlyph, KeyHash> _glyphs;
    std::unordered_map<Key, bool, KeyHash> _empty;
    int _shelfX = 1;
    int _shelfY = 1;
    int _shelfHeight = 0;
    Event<> _onResized;
};

} // namespace Platform
