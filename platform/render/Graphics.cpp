/*
 * Resamples, filters or copies whole textures on the CPU through their pixel arrays. The plain
 * Blit is the scaled one with scale one and offset zero, and the material Blit either falls back
 * to it or hands the work to one shader pass. CopyTexture moves bytes without sampling and depends
 * on a process-wide support switch.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

std::atomic<bool> copyTextureSupported{true};

} // namespace

void Graphics::Blit(const Texture& source, RenderTexture& destination)
{
    Blit(source, destination, Vector2::One(), Vector2::Zero());
}

void Graphics::Blit(const Texture& source, RenderTexture& destination, Vector2 scale, Vector2 offset)
{
    // Writing into the texture being sampled would let later pixels read already changed ones.
    if (&source == &destination) {
        throw std::invalid_argument("Blit needs different source and destination textures");
    }
    const auto pixels = destination.MutablePixels();
    const int width = destination.Width();
    const int height = destination.Height();
    for (int y = 0; y < height; ++y) {
        // The half samples at pixel centres. With width 2, scale 0.5 and offset 0.5, the columns
        // read u = 0.625 and 0.875.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * scale.y + offset.y;
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * scale.x + offset.x;
            const Color32 c = source.Sample(u, v).ToColor32();
            const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
            pixels[index] = c.r;
            pixels[index + 1] = c.g;
            pixels[index + 2] = c.b;
            pixels[index + 3] = c.a;
        }
    }
}

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material& material, int pass)
{
    if (&source == &destination) {
        throw std::invalid_argument("Blit needs different source and destination textures");
    }
    // Checked before the pass index, so a material without passes copies whatever index is given.
    if (material.PassCount() == 0) {
        Blit(source, destination);
        return;
    }
    if (pass < 0 || pass >= material.PassCount()) {
        throw std::out_of_range("Material '" + material.Name() + "' has no pass " + std::to_string(pass));
    }
    source.Pixels(); // a destroyed source fails here, before the pass runs
    destination.MutablePixels();
    material.GetShader()->Pass(pass)(source, destination, material);
}

void Graphics::CopyTexture(const Texture& source, Texture& destination)
{
    // Support is tested first, so an unsupported device throws even for a size mismatch or a copy
    // onto itself.
    if (!IsCopyTextureSupported()) {
        throw std::logic_error("CopyTexture is not supported on this device");
    }
    if (source.Width() != destination.Width() || source.Height() != destination.Height()) {
        throw std::invalid_argument("CopyTexture needs textures of the same size, got " +
                                    std::to_string(source.Width()) + " x " + std::to_string(source.Height()) + " and " +
                                    std::to_string(destination.Width()) + " x " + std::to_string(destination.Height()));
    }
    // std::copy must not be given a destination that starts inside its source range, and there is
    // nothing to do anyway.
    if (&source == &destination) {
        return;
    }
    const auto from = source.Pixels();
    std::copy(from.begin(), from.end(), destination.MutablePixels().begin());
}

bool Graphics::IsCopyTextureSupported()
{
    return copyTextureSupported.load();
}

void Graphics::SetCopyTextureSupported(bool supported)
{
    copyTextureSupported.store(supported);
}

} // namespace Platform
