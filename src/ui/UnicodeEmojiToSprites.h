#pragma once

#include <string>

namespace Orvane::UI {

// Turns emoji in a text into the rich-text sprite tags of the app's emoji set. The sprite set
// comes with the text rendering; until then texts pass through unchanged.
class UnicodeEmojiToSprites final {
public:
    UnicodeEmojiToSprites() = delete;

    static std::string Transform(std::string text);
};

} // namespace Orvane::UI
