/*
 * Renders a small blurred copy of a sprite. The sprite's part of its texture is scaled into a
 * temporary target, blurred across into a second one and then vertically back into the first, and
 * the result is copied to a lasting texture with a new sprite over it. Shrinking first keeps the
 * blur cheap, since the taps run over fewer pixels. The sample count reaches the passes through
 * the material.
 */
#include "src/ui/BlurredSpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace Orvane::UI {

namespace {

// One direction of the blur: `samples` taps one texel apart, centred on the pixel, with
// Gaussian weights; edges clamp. Source and destination have the same size.
void BlurPass(const Platform::Texture& source, Platform::RenderTexture& destination, const Platform::Material& material,
              bool vertical)
{
    // The count arrives as a float, so it is rounded; anything below 1 becomes one tap, which
    // copies the pixels unchanged.
    const int samples = std::max(
        1, static_cast<int>(std::lround(material.GetFloat(std::string(BlurredSpriteRenderer::Samples), 1.0f))));
    const int width = destination.Width();
    const int height = destination.Height();
    // The loop below indexes both pixel arrays with one width and height, so other sizes would
    // read out of place; they get a plain unblurred copy.
    if (source.Width() != width || source.Height() != height) {
        Platform::Graphics::Blit(source, destination);
        return;
    }
    // Integer taps around the centre; an even count leans half a texel, which the next pass and
    // the reduced size hide.
    const int first = -(samples - 1) / 2;
    // For 16 samples the taps run from -7 to 8 and sigma is 4. One sample would give 0.25 and is
    // raised to 0.5.
    const float sigma = std::max(0.5f, static_cast<float>(samples) / 4.0f);
    std::vector<float> weights(static_cast<std::size_t>(samples));
    float total = 0.0f;
    for (int i = 0; i < samples; ++i) {
        const float offset = static_cast<float>(first + i);
        weights[static_cast<std::size_t>(i)] = std::exp(-offset * offset / (2.0f * sigma * sigma));
        total += weights[static_cast<std::size_t>(i)];
    }
    // Makes the weights add up to 1, so the blur keeps the brightness and a flat colour stays the
    // same.
    for (float& w : weights)
        w /= total;

    const std::span<const std::uint8_t> in = source.Pixels();
    const std::span<std::uint8_t> out = destination.MutablePixels();
    const int length = vertical ? height : width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            const int along = vertical ? y : x;
            for (int i = 0; i < samples; ++i) {
                // Taps past an edge repeat the edge pixel: at x = 2 with first = -7, the first tap
                // falls on -5 and reads pixel 0.
                const int at = std::clamp(along + first + i, 0, length - 1);
                const std::size_t index = (static_cast<std::size_t>(vertical ? at : y) * width +
                                           static_cast<std::size_t>(vertical ? x : at)) *
                                          4;
                const float w = weights[static_cast<std::size_t>(i)];
                for (int c = 0; c < 4; ++c)
                    sum[c] += w * in[index + c];
            }
            const std::size_t index = (static_cast<std::size_t>(y) * width + x) * 4;
            // Rounds to the nearest value, so a tiny error in the float sum does not turn 255 into
            // 254.
            for (int c = 0; c < 4; ++c)
                out[index + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
}

} // namespace

void BlurredSpriteRenderer::RegisterShader()
{
    if (Platform::Shader::Find(std::string(ShaderName)))
        return;
    // The order of the two passes sets their numbers: Render asks for 0, across, and then for 1,
    // vertical.
    Platform::Shader::Register(
        std::string(ShaderName),
        {[](const Platform::Texture& source, Platform::RenderTexture& destination, const Platform::Material& material) {
             BlurPass(source, destination, material, false);
         },
         [](const Platform::Texture& source, Platform::RenderTexture& destination, const Platform::Material& material) {
             BlurPass(source, destination, material, true);
         }});
}

int BlurredSpriteRenderer::BlurredSide(float side, int sizeDivisor)
{
    // With divisor 16, a side of 40 gives 2.5 and so 2, 56 gives 3.5 and so 4, and 5 gives about
    // 0.31, which is raised to 1. A divisor below 1 counts as 1.
    const float scaled = side / static_cast<float>(std::max(1, sizeDivisor));
    return std::max(1, static_cast<int>(std::nearbyint(scaled))); // the default rounding mode takes halves to even
}

std::shared_ptr<Platform::Sprite> BlurredSpriteRenderer::Render(const Platform::Sprite& source,
                                                                Platform::Material& material, int sizeDivisor,
                                                                int samples)
{
    const std::shared_ptr<Platform::Texture2D>& texture = source.GetTexture();
    const Platform::Rect rect = source.GetRect();
    const int width = BlurredSide(rect.width, sizeDivisor);
    const int height = BlurredSide(rect.height, sizeDivisor);

    std::shared_ptr<Platform::RenderTexture> first = Platform::RenderTexture::GetTemporary(width, height);
    std::shared_ptr<Platform::RenderTexture> second = Platform::RenderTexture::GetTemporary(width, height);
    auto result = Platform::Texture2D::Create(width, height);
    result->SetWrapMode(Platform::TextureWrapMode::Mirror);

    const auto textureWidth = static_cast<float>(texture->Width());
    const auto textureHeight = static_cast<float>(texture->Height());
    // Scale and offset are fractions of the whole texture, so only the sprite's own part is taken:
    // a rect 256 wide at x = 128 in a texture 512 wide gives 0.5 and 0.25.
    Platform::Graphics::Blit(*texture, *second,
                             Platform::Vector2(rect.width / textureWidth, rect.height / textureHeight),
                             Platform::Vector2(rect.x / textureWidth, rect.y / textureHeight));
    material.SetFloat(std::string(Samples), static_cast<float>(samples));
    // Each pass reads one target and writes the other, because writing over its own input would
    // blur pixels already blurred. After both, the finished picture is in second.
    Platform::Graphics::Blit(*second, *first, material, 0);
    Platform::Graphics::Blit(*first, *second, material, 1);
    if (Platform::Graphics::IsCopyTextureSupported()) {
        Platform::Graphics::CopyTexture(*second, *result);
    } else {
        Platform::RenderTexture* active = Platform::RenderTexture::Active();
        // ReadPixels takes the active target, so second is made active and the former one is put
        // back afterwards.
        Platform::RenderTexture::SetActive(second.get());
        result->ReadPixels(0, 0, width, height, 0, 0);
        Platform::RenderTexture::SetActive(active);
    }
    Platform::RenderTexture::ReleaseTemporary(first);
    Platform::RenderTexture::ReleaseTemporary(second);
    // The blur of an opaque picture stays opaque, and the renderer copies such pictures unblended.
    result->SetOpaque(Platform::Texture::AllOpaque(result->Pixels()));

    result->SetName("Blurred [" + source.Name() + "], d:" + std::to_string(sizeDivisor) +
                    " s:" + std::to_string(samples));
    auto sprite =
        Platform::Sprite::Create(result, Platform::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                 Platform::Vector2(0.5f, 0.5f), 100.0f);
    sprite->SetName(result->Name());
    return sprite;
}

} // namespace Orvane::UI
