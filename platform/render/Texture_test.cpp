/*
 * Checks the pixel rules of the Texture base class through Texture2D: folding and filtering on
 * reads, refusal of bad sizes and writes, and the bookkeeping that caches rely on. That
 * bookkeeping is the content version, the opaque mark tied to it, and the release listeners. The
 * textures are tiny, so each expected value can be worked out by hand.
 */
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// A 4 x 1 strip whose red channel is the pixel's index, so a folded coordinate is readable.
std::shared_ptr<Texture2D> Strip(TextureWrapMode mode)
{
    auto texture = Texture2D::Create(4, 1, "strip");
    for (int x = 0; x < 4; ++x) {
        texture->SetPixel32(x, 0, {static_cast<std::uint8_t>(x), 0, 0, 255});
    }
    texture->SetWrapMode(mode);
    return texture;
}

TEST(TextureTest, WrapModesFoldCoordinatesOutsideTheTexture)
{
    struct Case {
        TextureWrapMode mode;
        int x;
        int expected;
    };
    // Width is 4. Repeat takes x modulo 4, so -1 gives 3 and 9 gives 1. Mirror has a period of 8
    // whose second half runs backwards: 5 gives 7 - 5 = 2, and -9 is 7 in the period, which gives
    // 0. MirrorOnce reflects only once around zero, so -3 gives 2, and then clamps, so 9 gives 3.
    const Case cases[] = {
        {TextureWrapMode::Repeat, 4, 0},      {TextureWrapMode::Repeat, -1, 3},     {TextureWrapMode::Repeat, 9, 1},
        {TextureWrapMode::Clamp, -5, 0},      {TextureWrapMode::Clamp, 7, 3},       {TextureWrapMode::Mirror, 4, 3},
        {TextureWrapMode::Mirror, 5, 2},      {TextureWrapMode::Mirror, 8, 0},      {TextureWrapMode::Mirror, -1, 0},
        {TextureWrapMode::Mirror, -2, 1},     {TextureWrapMode::Mirror, -5, 3},     {TextureWrapMode::Mirror, -9, 0},
        {TextureWrapMode::MirrorOnce, -1, 0}, {TextureWrapMode::MirrorOnce, -3, 2}, {TextureWrapMode::MirrorOnce, 9, 3},
    };
    for (const Case& c : cases) {
        auto texture = Strip(c.mode);
        EXPECT_EQ(texture->GetPixel32(c.x, 0).r, c.expected) << "mode " << static_cast<int>(c.mode) << " x " << c.x;
    }
}

TEST(TextureTest, BilinearSampleBlendsNeighbouringPixelCentres)
{
    auto texture = Texture2D::Create(2, 1);
    texture->SetPixel32(0, 0, {0, 0, 0, 255});
    texture->SetPixel32(1, 0, {200, 0, 0, 255});
    texture->SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_NEAR(texture->Sample(0.25f, 0.5f).r, 0.0f, 1e-6f); // centre of pixel 0
    // Pixel centres lie at 0.25 and 0.75, so 0.5 is halfway and blends 0 and 200 equally into 100.
    EXPECT_NEAR(texture->Sample(0.5f, 0.5f).r, 100.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(texture->Sample(0.75f, 0.5f).r, 200.0f / 255.0f, 1e-6f);
    texture->SetFilter(FilterMode::Point);
    // Point filtering takes the pixel that contains the coordinate: 0.49 * 2 = 0.98 falls in pixel
    // 0, 0.51 * 2 = 1.02 in pixel 1.
    EXPECT_NEAR(texture->Sample(0.49f, 0.5f).r, 0.0f, 1e-6f);
    EXPECT_NEAR(texture->Sample(0.51f, 0.5f).r, 200.0f / 255.0f, 1e-6f);
}

TEST(TextureTest, DestroyedTextureRefusesPixelAccess)
{
    auto texture = Texture2D::Create(2, 2, "gone");
    texture->Destroy();
    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_THROW(texture->GetPixel32(0, 0), std::logic_error);
    EXPECT_THROW(texture->Pixels(), std::logic_error);
}

TEST(TextureTest, InvalidSizesAndWritesAreRejected)
{
    EXPECT_THROW(Texture2D::Create(0, 5), std::invalid_argument);
    EXPECT_THROW(Texture2D::Create(5, -1), std::invalid_argument);
    auto texture = Texture2D::Create(2, 2);
    // Columns run from 0 to 1. Unlike GetPixel32, a write is not folded back by the wrap mode,
    // which is Repeat here.
    EXPECT_THROW(texture->SetPixel32(2, 0, {}), std::out_of_range);
}

TEST(TextureTest, EveryPixelWriteMovesTheContentVersion)
{
    auto texture = Texture2D::Create(2, 2, "atlas");
    // Destroy has to stay last: all entries share one texture, and the loop reads its pixels
    // before each write, which throws once it is destroyed.
    const std::function<void(Texture2D&)> writes[] = {
        [](Texture2D& t) {
            t.SetPixel32(1, 1, {1, 2, 3, 4});
        },
        [](Texture2D& t) {
            t.Fill({9, 9, 9, 9});
        },
        [](Texture2D& t) { t.MutablePixels()[0] = 7; },
        [](Texture2D& t) { t.Apply(); },
        [](Texture2D& t) { t.Destroy(); },
    };
    for (const auto& write : writes) {
        const std::uint64_t before = texture->ContentVersion();
        texture->Pixels();
        texture->GetPixel32(0, 0);
        EXPECT_EQ(texture->ContentVersion(), before) << "reads leave the version alone";
        write(*texture);
        EXPECT_GT(texture->ContentVersion(), before);
    }
}

TEST(TextureTest, FillSetsEveryPixel)
{
    // The colours cover four equal bytes, four different ones and an alpha unlike the rest, so a
    // fill that repeats a single byte would fail.
    for (const Color32 color : {Color32{255, 255, 255, 0}, Color32{7, 7, 7, 7}, Color32{1, 2, 3, 4}})
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{3, 7}}) {
            auto texture = Texture2D::Create(w, h);
            // Makes one pixel differ first, so Fill also has to overwrite older content.
            texture->SetPixel32(0, 0, Color32{9, 8, 7, 6});
            texture->Fill(color);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(texture->GetPixel32(x, y), color) << w << "x" << h << " at " << x << "," << y;
        }
}

TEST(TextureTest, ReleaseListenersHearDestroyAndDestructionById)
{
    std::vector<std::uint64_t> released;
    // Captures nothing, so it converts to the plain function pointer a ReleaseListener is; the
    // vector travels through context.
    const auto listener = [](std::uint64_t id, void* context) {
        static_cast<std::vector<std::uint64_t>*>(context)->push_back(id);
    };
    Texture::AddReleaseListener(listener, &released);
    auto a = Texture2D::Create(1, 1);
    auto b = Texture2D::Create(1, 1);
    EXPECT_NE(a->Id(), b->Id());
    // Saved now, because b can't be asked for its id once it is reset.
    const std::uint64_t aId = a->Id(), bId = b->Id();
    a->Destroy();
    b.reset();
    // The listener goes before a is freed, so the list holds a's Destroy and b's destruction
    // alone. It also must not outlive the local vector it points to.
    Texture::RemoveReleaseListener(listener, &released);
    a.reset();
    EXPECT_EQ(released, (std::vector<std::uint64_t>{aId, bId}));
}

TEST(TextureTest, TheOpaqueMarkEndsWithAnyChangeOfThePixels)
{
    const std::vector<void (*)(Texture&)> changes{
        [](Texture& t) { t.MutablePixels()[3] = 0; },
        [](Texture& t) {
            t.SetPixel32(0, 0, Color32{1, 2, 3, 4});
        },
        [](Texture& t) {
            // Alpha stays 255 here, yet the mark still ends: it follows the content version, not
            // the pixel values.
            t.Fill(Color32{1, 2, 3, 255});
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto texture = Texture2D::Create(2, 2);
        // A new texture starts unmarked, as its opaque version is 0 and its content version is
        // not.
        EXPECT_FALSE(texture->IsOpaque());
        texture->SetOpaque(true);
        EXPECT_TRUE(texture->IsOpaque());
        changes[i](*texture);
        EXPECT_FALSE(texture->IsOpaque()) << "change " << i;
    }
}

} // namespace
} // namespace Platform
