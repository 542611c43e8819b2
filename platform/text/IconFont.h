#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/text/FontFace.h"

namespace Platform {

// Sprites of single glyphs of an icon font, each drawn once into a texture of its own and kept,
// so every button showing an icon shares one picture. Main thread only.
class IconFont {
public:
    // The file of the Material Design icons that Debian's icon font package installs.
    static constexpr std::string_view MaterialIconsFile = "MaterialIcons-Regular.ttf";

    explicit IconFont(std::shared_ptr<FontFace> face) : _face(std::move(face)) { }

    // The system's Material Design icon font, found like every other font; null when it is not
    // installed.
    static std::shared_ptr<IconFont> Default();

    const std::shared_ptr<FontFace>& Face() const { return _face; }
    bool Has(char32_t codepoint) const { return _face && _face->HasGlyph(codepoint); }

    // The glyph in white on a clear square of `size` pixels (the font's em), centred, so an
    // image's colour tints it. Null when the font lacks it or the size is not positive.
    std::shared_ptr<Sprite> Glyph(char32_t codepoint, int size);

    // A picture: a disc of `backdrop` filling the square of `size` pixels, with the glyph in
    // `ink` at `glyphScale` of the square in its middle. Null as for Glyph.
    std::shared_ptr<Sprite> Badge(char32_t codepoint, int size, Color32 ink, Color32 backdrop, float glyphScale = 0.6f);

private:
    using Key = std::tuple<char32_t, int, std::uint32_t, std::uint32_t, int>;

    std::shared_ptr<Sprite> Draw(const Key& key, char32_t codepoint, int size, int glyphSize, Color32 ink,
                                 const Color32* backdrop);

    std::shared_ptr<FontFace> _face;
    std::map<Key, std::shared_ptr<Sprite>> _sprites;
};

} // namespace Platform
