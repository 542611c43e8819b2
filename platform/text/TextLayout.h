#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Rect.h"
#include "platform/text/FontAsset.h"
#include "platform/text/RichText.h"
#include "platform/text/SpriteAsset.h"

namespace Platform {

enum class HorizontalTextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Middle, Bottom };
enum class TextWrappingMode { NoWrap, Normal };
// What happens to lines below the rectangle: drawn anyway, dropped, or dropped with "…"
// ending the last line that fits.
enum class TextOverflowMode { Overflow, Truncate, Ellipsis };

struct TextMargins {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const TextMargins&) const = default;
};

// Everything the laid-out lines depend on besides the text and the rectangle.
struct TextLayoutSettings {
    std::shared_ptr<FontAsset> font;
    std::shared_ptr<SpriteAsset> spriteAsset;
    float fontSize = 36.0f;
    // Extra space between two lines, in hundredths of the font size (50 adds half an em).
    float lineSpacing = 0.0f;
    TextMargins margins;
    HorizontalTextAlignment horizontal = HorizontalTextAlignment::Left;
    VerticalTextAlignment vertical = VerticalTextAlignment::Top;
    TextWrappingMode wrapping = TextWrappingMode::Normal;
    TextOverflowMode overflow = TextOverflowMode::Overflow;
    bool richText = true;
    // Paragraph direction right to left (the localization's right-to-left languages).
    bool rightToLeft = false;
    // Language code for shaping ("ar", "th"); empty for none.
    std::string language;

    bool operator==(const TextLayoutSettings&) const = default;
};

// One drawn glyph: the pen position on its baseline, in box space (origin at the rectangle's
// top-left corner, x right, y up, so lines go to negative y).
struct LaidOutGlyph {
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    float size = 0.0f;
    FaceChoice face;
    std::uint32_t glyph = 0;
    // No font of the chain has the character: draw the placeholder box.
    bool placeholder = false;
    std::uint32_t style = 0;
    // First UTF-16 unit of the character in StyledText::text.
    std::uint32_t unit = 0;
    std::uint32_t line = 0;
};

struct LaidOutSprite {
    Rect rect; // box space
    std::shared_ptr<Sprite> sprite;
    std::uint32_t style = 0;
    std::uint32_t unit = 0;
    std::uint32_t line = 0;
};

struct TextLine {
    // Box-space y of the line's top edge and its height (ascent + descent, without spacing).
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
    float x = 0.0f;
    float width = 0.0f;
    // UTF-16 units [firstUnit, endUnit) of StyledText::text, trailing blanks included.
    std::uint32_t firstUnit = 0;
    std::uint32_t endUnit = 0;
};

struct TextLayout {
    StyledText styled;
    std::vector<TextLine> lines;
    std::vector<LaidOutGlyph> glyphs;
    std::vector<LaidOutSprite> sprites;
    // Unwrapped width of the widest line and the height at the given width, margins included.
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    // Lines dropped by truncation are not in `lines`.
    bool truncated = false;

    // The id of the link whose glyph box holds the box-space point, or empty.
    std::string LinkAt(float x, float y) const;
    float SumOfLineHeights() const;
};

// Lays out a text in a rectangle of the given size: a pure function of its arguments (and of
// the installed fonts), so a hidden measuring label and a visible one agree exactly. A width
// of zero or less does not wrap.
TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, float width, float height);

} // namespace Platform
