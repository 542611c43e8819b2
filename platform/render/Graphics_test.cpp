/*
 * Tests the whole-texture operations and the pool of temporary render textures. The main test runs
 * a two-pass blur through registered shader passes and compares it with the same blur computed on
 * plain byte arrays. The others check pass selection, sub-rectangle copies, the errors of
 * CopyTexture and the reuse of temporaries. Shaders must be registered before a material is
 * created from their name, and temporaries are handed back at the end of each test that takes
 * them.
 */
#include "platform/render/Graphics.h"
#include "platform/runtime/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/render/Texture2D.h"

namespace Platform {
namespace {

constexpr const char* BlurShaderName = "Tests/SeparableBlur";

// A box blur of "_Samples" taps (odd), one direction per pass, sampling through the texture so the
// source's wrap mode decides the edges.
void BoxPass(const Texture& source, RenderTexture& destination, const Material& material, bool horizontal)
{
    const int taps = material.GetInt("_Samples", 1);
    // Seven taps give half = 3 and k from -3 to 3. An even count would sample one tap more than
    // the sum is divided by: 6 also gives seven samples.
    const int half = taps / 2;
    const float w = static_cast<float>(source.Width());
    const float h = static_cast<float>(source.Height());
    for (int y = 0; y < destination.Height(); ++y) {
        for (int x = 0; x < destination.Width(); ++x) {
            Color sum;
            for (int k = -half; k <= half; ++k) {
                // The half aims at pixel centres. Near the edge the position leaves the texture,
                // for example x = 0 with k = -3 gives -2.5, and the wrap mode picks the colour.
                const float sx = static_cast<float>(horizontal ? x + k : x) + 0.5f;
                const float sy = static_cast<float>(horizontal ? y : y + k) + 0.5f;
                sum = sum + source.Sample(sx / w, sy / h);
            }
            // Converting to bytes here rounds after each pass, which DirectBlur has to imitate.
            destination.SetPixel32(x, y, (sum * (1.0f / static_cast<float>(taps))).ToColor32());
        }
    }
}

void RegisterBlur()
{
    // The position in this list is the pass index: 0 blurs along rows, 1 along columns.
    Shader::Register(BlurShaderName,
                     {[](const Texture& s, RenderTexture& d, const Material& m) { BoxPass(s, d, m, true); },
                      [](const Texture& s, RenderTexture& d, const Material& m) { BoxPass(s, d, m, false); }});
}

// The same blur computed straight on byte arrays with clamped indices, rounding after each pass as
// an 8-bit target does.
std::vector<std::uint8_t> DirectBlur(const std::vector<std::uint8_t>& in, int width, int height, int taps)
{
    const int half = taps / 2;
    auto pass = [&](const std::vector<std::uint8_t>& src, bool horizontal) {
        std::vector<std::uint8_t> out(src.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int k = -half; k <= half; ++k) {
                        // Clamping repeats the edge pixel, the counterpart of clamped sampling in
                        // the shader version.
                        const int sx = horizontal ? std::clamp(x + k, 0, width - 1) : x;
                        const int sy = horizontal ? y : std::clamp(y + k, 0, height - 1);
                        sum += src[(static_cast<std::size_t>(sy) * width + sx) * 4 + c];
                    }
                    // Rounds to nearest: a sum of 1020 over 7 taps is 145.7 and is stored as 146.
                    out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                        static_cast<std::uint8_t>(std::lround(static_cast<double>(sum) / taps));
                }
            }
        }
        return out;
    };
    // Horizontal first, then vertical, in the order of the shader passes. Since each pass rounds,
    // swapping them could change some bytes.
    return pass(pass(in, true), false);
}

TEST(GraphicsTest, TwoPassBlurThroughBlitMatchesDirectComputation)
{
    RegisterBlur();
    constexpr int width = 101;
    constexpr int height = 50;
    auto source = Texture2D::Create(width, height, "pattern");
    source->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Hard edges in both directions plus a gradient, so each pass has something to smear.
            const bool square = (x / 10 + y / 7) % 2 == 0;
            // The factors keep the gradients within a byte: x * 2 ends at 200 and y * 5 at 245.
            // Column 50 has zero alpha, so the alpha channel has an edge to blur as well.
            source->SetPixel32(x, y,
                               {static_cast<std::uint8_t>(square ? 255 : 0), static_cast<std::uint8_t>(x * 2),
                                static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(x == 50 ? 0 : 255)});
        }
    }
    const std::vector<std::uint8_t> original(source->Pixels().begin(), source->Pixels().end());

    const auto shared = Material::Create(BlurShaderName);
    Material material(*shared); // a private copy, as the blur service keeps one
    material.SetInt("_Samples", 7);
    // The value set on the copy must not appear in the material it was copied from.
    EXPECT_FALSE(shared->HasFloat("_Samples"));

    auto first = RenderTexture::GetTemporary(width, height);
    auto second = RenderTexture::GetTemporary(width, height);
    // Two temporaries in use at once must be different objects, as Blit refuses equal source and
    // destination.
    ASSERT_NE(first, second);
    // The picture goes into second, is blurred across into first and then down back into second,
    // so the final result is in second.
    Graphics::Blit(*source, *second);
    Graphics::Blit(*second, *first, material, 0);
    Graphics::Blit(*first, *second, material, 1);
    auto result = Texture2D::Create(width, height, "blurred");
    ASSERT_TRUE(Graphics::IsCopyTextureSupported());
    Graphics::CopyTexture(*second, *result);
    // Released only after the copy, since a pooled texture may be handed out again.
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ReleaseTemporary(second);

    const auto expected = DirectBlur(original, width, height, 7);
    const auto actual = result->Pixels();
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        worst = std::max(worst, std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i])));
    }
    // One step of difference is allowed because the shader path averages floating-point colours
    // while DirectBlur sums integers.
    EXPECT_LE(worst, 1);
    // The blur really changed the picture (a pass that did nothing would fail here).
    EXPECT_NE(std::vector<std::uint8_t>(actual.begin(), actual.end()), original);
}

TEST(GraphicsTest, PassesRunInTheOrderAskedFor)
{
    std::vector<int> order;
    Shader::Register("Tests/Recorder", {[&](const Texture&, RenderTexture&, const Material&) { order.push_back(0); },
                                        [&](const Texture&, RenderTexture&, const Material&) { order.push_back(1); }});
    const auto material = Material::Create("Tests/Recorder");
    auto source = Texture2D::Create(2, 2);
    auto target = RenderTexture::GetTemporary(2, 2);
    // Pass 1 is asked for first, so running the passes in their registered order would fail the
    // check.
    Graphics::Blit(*source, *target, *material, 1);
    Graphics::Blit(*source, *target, *material, 0);
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
    // Two passes are registered, so 2 is the first index out of range.
    EXPECT_THROW(Graphics::Blit(*source, *target, *material, 2), std::out_of_range);
    EXPECT_THROW(Graphics::Blit(*target, *target, *material, 0), std::invalid_argument);
    EXPECT_THROW(Material::Create("Tests/NoSuchShader"), std::invalid_argument);
    RenderTexture::ReleaseTemporary(target);
}

TEST(GraphicsTest, BlitWithScaleAndOffsetCopiesASubRectangle)
{
    // 4 x 2 atlas: left half dark, right half bright; copy only the right half into 2 x 2.
    auto atlas = Texture2D::Create(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            atlas->SetPixel32(x, y, {static_cast<std::uint8_t>(x < 2 ? 10 : 240), 0, 0, 255});
        }
    }
    auto target = RenderTexture::GetTemporary(2, 2);
    // The two target columns read u = 0.625 and 0.875, the centres of atlas columns 2 and 3, so no
    // dark pixel is mixed in.
    Graphics::Blit(*atlas, *target, Vector2{0.5f, 1.0f}, Vector2{0.5f, 0.0f});
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(target->GetPixel32(x, y).r, 240) << x << "," << y;
        }
    }
    RenderTexture::ReleaseTemporary(target);
}

TEST(GraphicsTest, CopyTextureChecksSizeAndCapability)
{
    auto a = Texture2D::Create(3, 3);
    auto b = Texture2D::Create(3, 4);
    EXPECT_THROW(Graphics::CopyTexture(*a, *b), std::invalid_argument);
    Platform::ScopedSwitch<bool> unsupported(&Graphics::IsCopyTextureSupported, &Graphics::SetCopyTextureSupported,
                                             false);
    // The sizes match here, so only the missing support can cause the exception.
    auto c = Texture2D::Create(3, 3);
    EXPECT_THROW(Graphics::CopyTexture(*a, *c), std::logic_error);
}

TEST(GraphicsTest, TemporariesAreReusedBySizeAndReleasedOnce)
{
    // Textures pooled by earlier tests would upset the counts below.
    RenderTexture::ClearPool();
    auto first = RenderTexture::GetTemporary(8, 4);
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ReleaseTemporary(first); // a second release must not pool it twice
    EXPECT_EQ(RenderTexture::PooledCount(), 1u);
    // 4 x 8 has as many pixels as the pooled 8 x 4, so this shows that width and height must
    // match, not just the area.
    auto other = RenderTexture::GetTemporary(4, 8);
    EXPECT_NE(other, first);
    auto again = RenderTexture::GetTemporary(8, 4);
    EXPECT_EQ(again, first);
    // The only pooled 8 x 4 texture is in use again, so another one has to be made.
    auto fresh = RenderTexture::GetTemporary(8, 4);
    EXPECT_NE(fresh, first);
    RenderTexture::ReleaseTemporary(other);
    RenderTexture::ReleaseTemporary(again);
    RenderTexture::ReleaseTemporary(fresh);
    // One 4 x 8 and two 8 x 4 textures: the pool keeps several of the same size.
    EXPECT_EQ(RenderTexture::PooledCount(), 3u);
    RenderTexture::ClearPool();
}

} // namespace
} // namespace Platform
