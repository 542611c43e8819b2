#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace Platform {

// What the tags in force give a stretch of text. Colour and link do not change shaping.
struct TextStyle {
    std::optional<Color32> color;
    // From <alpha=#XX>: the opacity of the glyphs, over the colour's own; kept until the next one.
    std::optional<std::uint8_t> alpha;
    // Size in canvas units; the label's size unless a <size> tag says otherwise.
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    // Index into StyledText::links, or -1.
    int link = -1;

    bool operator==(const TextStyle&) const = default;
};

// A text with its rich-text tags taken out: UTF-16 for shaping and breaking, one style per
// unit, inline sprites as U+FFFC. Invalid UTF-8 becomes U+FFFD.
struct StyledText {
    static constexpr char16_t SpriteMark = u'\uFFFC';

    std::u16string text;
    std::vector<std::uint32_t> styleOfUnit;
    std::vector<TextStyle> styles;
    std::vector<std::string> links;
    struct SpriteRef {
        std::size_t position;
        std::string name;
    };
    std::vector<SpriteRef> sprites;

    const TextStyle& StyleAt(std::size_t unit) const { return styles[styleOfUnit[unit]]; }
};

// Reads <b>, <i>, <color=...>, <alpha=#XX>, <size=...>, <link="id">, <sprite name=...> and their closing
// tags. Anything else in angle brackets, and a "<" without its ">", stays in the text as
// written. With richText false every character is text.
StyledText ParseRichText(std::string_view source, float fontSize, bool richText = true);

} // namespace Platform
