/*
 * Checks the naming scheme by itself, then the sheet built from the system's colour emoji font:
 * which names it lists, that a sprite is reused, and that its cell holds coloured pixels.
 */
#include "platform/text/EmojiSpriteSheet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Platform {
namespace {

TEST(EmojiSpriteSheetTest, NamesSpellTheCodePointsInLowerCaseHexWithoutTheVariationSelector)
{
    EXPECT_EQ(EmojiSpriteSheet::SpriteName(U"\U0001F600"), "emoji_u1f600");
    EXPECT_EQ(EmojiSpriteSheet::SpriteName(U"\u00A9"), "emoji_u00a9");
    EXPECT_EQ(EmojiSpriteSheet::SpriteName(U"1\uFE0F\u20E3"), "emoji_u0031_20e3");
    EXPECT_EQ(EmojiSpriteSheet::CodePoints("emoji_u1f468_200d_1f469"), U"\U0001F468\u200D\U0001F469");
    // In turn: no code point after the prefix, letters that are not hexadecimal, a trailing "_",
    // no prefix, and a value just above U+10FFFF.
    for (const char* bad : {"emoji_u", "emoji_uzz", "emoji_u1f600_", "smile", "emoji_u110000"}) {
        EXPECT_TRUE(EmojiSpriteSheet::CodePoints(bad).empty()) << bad;
    }
}

TEST(EmojiSpriteSheetTest, TheSystemColourFontGivesSingleEmojiFlagsAndKeycapsInColour)
{
    auto sheet = EmojiSpriteSheet::Default();
    ASSERT_NE(sheet, nullptr) << "fonts-noto-color-emoji is installed by scripts/bootstrap";
    const auto& names = sheet->SpriteNames();
    for (const char* name : {"emoji_u1f600", "emoji_u1f1fa_1f1f8", "emoji_u0031_20e3", "emoji_u263a"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_EQ(std::find(names.begin(), names.end(), "emoji_u0031"), names.end()) << "a digit alone is text";

    auto grin = sheet->Find("emoji_u1f600");
    ASSERT_NE(grin, nullptr);
    EXPECT_EQ(sheet->Find("emoji_u1f600"), grin) << "drawn once, then reused";
    const Texture& page = *grin->GetTexture();
    const Rect cell = grin->GetRect();
    int coloured = 0;
    // Counts pixels that are nearly opaque, strong in red and weak in blue. A grey or white glyph
    // would score none, since its red and blue are equal.
    for (int y = static_cast<int>(cell.y); y < static_cast<int>(cell.YMax()); ++y) {
        for (int x = static_cast<int>(cell.x); x < static_cast<int>(cell.XMax()); ++x) {
            const Color32 c = page.GetPixel32(x, y);
            coloured += c.a > 200 && c.r > 200 && c.b < 120; // the yellow face
        }
    }
    EXPECT_GT(coloured, 100);
    EXPECT_EQ(sheet->Find("emoji_u0041"), nullptr) << "the colour font has no sprite for a letter";
}

} // namespace
} // namespace Platform
