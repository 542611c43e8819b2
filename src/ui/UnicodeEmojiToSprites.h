#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/localization/IEmojiTransform.h"
#include "src/ui/EmojiAddress.h"

namespace Platform {
class FontAsset;
class SpriteAsset;
} // namespace Platform

namespace Orvane::UI {

// Turns every emoji of a text (a single code point or a sequence: flag, keycap, skin tone,
// joined family) into the rich-text sprite tag naming the sprite that spells its code points.
// The known emoji are the sprite names of the text's default sprite asset and of its fallbacks
// (one level), read into a trie on first use. Main thread only.
class UnicodeEmojiToSprites final : public Localization::IEmojiTransform {
public:
    static constexpr std::string_view LogChannel = "UnicodeEmojiToSprites";

    // The system's colour emoji sheet, as the text component uses it.
    UnicodeEmojiToSprites();
    explicit UnicodeEmojiToSprites(std::shared_ptr<Platform::SpriteAsset> spriteAsset);
    ~UnicodeEmojiToSprites() override;

    std::string Transform(std::string text) const override;
    // Transform, then removes the characters the font cannot draw; sprite tags stay.
    std::string TransformAndStripUnsupported(std::string source, const Platform::FontAsset* font) const;

private:
    void EnsureTrie() const;
    void AddName(const std::string& name) const;

    std::shared_ptr<Platform::SpriteAsset> _spriteAsset;
    bool _useDefaultSheet;
    mutable std::unique_ptr<EmojiAddress> _emojiAddressesRoot;
};

} // namespace Orvane::UI
