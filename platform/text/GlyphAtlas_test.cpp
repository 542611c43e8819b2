/*
 * Checks with the default font that an atlas renders a glyph once, and that growing leaves earlier
 * glyphs where they were.
 */
#include "platform/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "platform/text/FontAsset.h"

namespace Platform {
namespace {

TEST(GlyphAtlasTest, GlyphsRenderOnceAndAFullAtlasGrowsKeepingTheirPixels)
{
    auto font = FontAsset::Default();
    ASSERT_NE(font, nullptr);
    const FontFace& face = font->Regular();
    // Small enough that the lower-case alphabet at 24 pixels cannot fit in 64 rows, which forces
    // growth.
    GlyphAtlas atlas(64, 64);
    int resized = 0;
    Subscription watch = atlas.OnResized().Subscribe([&resized] { ++resized; });

    const AtlasGlyph* a = atlas.Get(face, face.GlyphIndex(U'A'), 24, false, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(atlas.Get(face, face.GlyphIndex(U'A'), 24, false, false), a) << "the same glyph is reused";
    EXPECT_NE(atlas.Get(face, face.GlyphIndex(U'A'), 24, true, false), a) << "a synthetic bold is another glyph";
    // Copies the rectangle, so the later comparison reads the same coordinates whatever the atlas
    // does to its entry.
    const AtlasGlyph first = *a;
    std::vector<std::uint8_t> before;
    for (int y = first.y; y < first.y + first.height; ++y) {
        for (int x = first.x; x < first.x + first.width; ++x) {
            before.push_back(atlas.Texture()->GetPixel32(x, y).a);
        }
    }
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        atlas.Get(face, face.GlyphIndex(c), 24, false, false);
    }
    EXPECT_GE(resized, 1);
    EXPECT_GT(atlas.Texture()->Height(), 64);
    EXPECT_EQ(atlas.Texture()->Width(), 64);
    std::vector<std::uint8_t> after;
    // Texture() is asked again here, since growing replaces the texture object.
    for (int y = first.y; y < first.y + first.height; ++y) {
        for (int x = first.x; x < first.x + first.width; ++x) {
            after.push_back(atlas.Texture()->GetPixel32(x, y).a);
        }
    }
    EXPECT_EQ(before, after);
    // Get refuses the zero-sized bitmap before Place, so a blank takes no room.
    EXPECT_EQ(atlas.Get(face, face.GlyphIndex(U' '), 24, false, false), nullptr) << "a blank has no pixels";
}

} // namespace
} // namespace Platform
