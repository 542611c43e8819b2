/*
 * Draws icons from the installed Material icon font and reads the sprites' textures back, to check
 * reuse, centring, the badge's disc and the cases that give no sprite.
 */
#include "platform/text/IconFont.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

constexpr char32_t Close = 0xE5CD; // "close": an X through the middle, clear corners
constexpr char32_t Warning = 0xE002; // "warning": a triangle

// The test is a plain function pointer, so only lambdas without captures can be passed.
int CountPixels(const Texture& texture, bool (*test)(Color32))
{
    int count = 0;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            count += test(texture.GetPixel32(x, y)) ? 1 : 0;
    return count;
}

TEST(IconFontTest, TheSystemIconFontDrawsAWhiteGlyphOnceAndCentresIt)
{
    auto font = IconFont::Default();
    ASSERT_NE(font, nullptr) << "fonts-material-design-icons-iconfont is installed by scripts/bootstrap";
    ASSERT_TRUE(font->Has(Close));

    auto sprite = font->Glyph(Close, 48);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(font->Glyph(Close, 48), sprite) << "drawn once, then reused";
    EXPECT_NE(font->Glyph(Close, 24), sprite) << "another size is another picture";
    const Texture& texture = *sprite->GetTexture();
    EXPECT_EQ(texture.Width(), 48);
    EXPECT_EQ(texture.Height(), 48);
    // The X crosses the centre; the corners of the em box stay clear.
    const Color32 middle = texture.GetPixel32(24, 24);
    // A threshold rather than 255 leaves room for soft glyph edges.
    EXPECT_GT(middle.a, 200);
    EXPECT_EQ(middle.r, 255);
    EXPECT_EQ(texture.GetPixel32(0, 0).a, 0);
    EXPECT_EQ(texture.GetPixel32(47, 47).a, 0);
    const int inked = CountPixels(texture, [](Color32 c) { return c.a > 128; });
    // Of 2304 pixels, more than 230 and fewer than 1152 must be inked, which rules out both an
    // empty picture and a filled square.
    EXPECT_GT(inked, 48 * 48 / 10);
    EXPECT_LT(inked, 48 * 48 / 2);
}

TEST(IconFontTest, ABadgeIsTheColouredGlyphOnARoundBackdrop)
{
    auto font = IconFont::Default();
    ASSERT_NE(font, nullptr);
    const Color32 ink{255, 255, 255, 255};
    const Color32 amber{255, 184, 46, 255};
    auto badge = font->Badge(Warning, 96, ink, amber);
    ASSERT_NE(badge, nullptr);
    // The codepoint and size match, but the backdrop and glyph size in the key differ, so the two
    // must not share a sprite.
    EXPECT_NE(badge, font->Glyph(Warning, 96));
    const Texture& texture = *badge->GetTexture();
    // Round: the square's corners are clear, the rim inside the disc is the backdrop.
    EXPECT_EQ(texture.GetPixel32(0, 0).a, 0);
    EXPECT_EQ(texture.GetPixel32(95, 0).a, 0);
    // This point and the next lie about 43.5 pixels from the centre: inside the disc's radius of
    // 48, and outside the glyph, which is drawn at 58 pixels in the middle.
    EXPECT_EQ(texture.GetPixel32(48, 4), amber);
    EXPECT_EQ(texture.GetPixel32(4, 48), amber);
    // The triangle is drawn in the ink.
    EXPECT_GT(CountPixels(texture, [](Color32 c) { return c == Color32{255, 255, 255, 255}; }), 96 * 96 / 20);
}

TEST(IconFontTest, MissingGlyphsAndSizesGiveNoSprite)
{
    auto font = IconFont::Default();
    ASSERT_NE(font, nullptr);
    // A character the icon font lacks, so Draw stops at glyph 0 before making a texture.
    EXPECT_FALSE(font->Has(0x4E00));
    EXPECT_EQ(font->Glyph(0x4E00, 48), nullptr);
    EXPECT_EQ(font->Glyph(Close, 0), nullptr);
    // With no face at all, Has and Draw test the pointer before using it.
    EXPECT_EQ(IconFont(nullptr).Glyph(Close, 48), nullptr);
}

} // namespace
} // namespace Platform
