#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/SpriteAsset.h"

namespace Platform {

// Sprite sheets made from a colour emoji font on first use: each sprite is named "emoji_u"
// followed by its code points in lower-case hexadecimal (at least four digits) joined by "_",
// without U+FE0F, and is drawn into square cells of page textures when first asked for.
class EmojiSpriteSheet {
public:
    // The sheet of the system's colour emoji font; null when none is installed.
    static std::shared_ptr<SpriteAsset> Default();
    // A sheet over a colour font: single emoji the font maps, flags, keycaps and skin tones.
    static std::shared_ptr<SpriteAsset> Build(std::shared_ptr<FontFace> font, int cellSize = 64);

    // "emoji_u1f1fa_1f1f8" for U+1F1FA U+1F1F8.
    static std::string SpriteName(std::u32string_view codepoints);
    // The code points a name spells; empty when it is no emoji sprite name.
    static std::u32string CodePoints(std::string_view name);
};

} // namespace Platform
