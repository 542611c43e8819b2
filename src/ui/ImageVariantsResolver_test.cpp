#include "src/ui/ImageVariantsResolver.h"

#include <gtest/gtest.h>

namespace Orvane::ImageVariants {
namespace {

TEST(ImageVariantsResolverTest, PicksTheSmallestStoredVariantThatIsLargeEnough)
{
    struct Case {
        std::string url;
        int side;
        std::string expected;
    };
    const std::string cdn = "https://cdn.example/toons/7/";
    const Case cases[] = {
        {"a_x3.png", 200, "a_XS.png"},
        {"a_x3.png", 100, "a_XXS.png"},
        {cdn + "cover_x1f.webp", 300, cdn + "cover_S.webp"},
        {cdn + "cover_x1f.webp", 3000, cdn + "cover_x1f.webp"},
        {cdn + "cover_x1f.webp", 2048, cdn + "cover_L.webp"},
        {"avatar_x14.webp", 256, "avatar_S.webp"}, // bits 2 and 4: S and L
        {"avatar_x14.webp", 600, "avatar_L.webp"},
        {"a_X3.png", 200, "a_X3.png"}, // upper-case X
        {"a_x3g.png", 200, "a_x3g.png"}, // not hexadecimal
        {"a_x.png", 200, "a_x.png"}, // no digits
        {"a_x3", 200, "a_x3"}, // no dot
        {"a_x1.png", 200, "a_x1.png"}, // only a variant that is too small
        {"a_xF.", 200, "a_xF."}, // dot at the end
        {".png", 200, ".png"},
        {"", 200, ""},
        {"plain.png", 200, "plain.png"},
        // Digits beyond eight shift the first ones out: only the last eight count.
        {"a_x100000002.png", 200, "a_XS.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageVariantsResolver::GetBestSizeVariant(c.url, c.side), c.expected) << c.url << " / " << c.side;
}

} // namespace
} // namespace Orvane::ImageVariants
