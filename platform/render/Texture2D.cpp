/*
 * Fills a texture from two sources, encoded image bytes and the active render texture, on top of
 * the base class that owns the buffer. LoadImage replaces the whole buffer through Reset, so the
 * size can change, while ReadPixels writes into the existing one through MutablePixels. Both check
 * their input before touching a pixel.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/render/ImageDecoder.h"
#include "platform/render/RenderTexture.h"

namespace Platform {

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::string name)
{
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName(std::move(name));
    return texture;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error)
{
    DecodedImage image = ImageDecoder::Decode(bytes);
    if (!image.Ok()) {
        if (error != nullptr) {
            *error = image.error;
        }
        return false;
    }
    Reset(image.width, image.height, std::move(image.rgba));
    return true;
}

void Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY)
{
    const RenderTexture* source = RenderTexture::Active();
    if (source == nullptr) {
        throw std::logic_error("ReadPixels needs an active render texture");
    }
    const auto inside = [](int px, int py, int w, int h, const Texture& t) {
        // A rectangle of zero width or height passes and copies nothing.
        return px >= 0 && py >= 0 && w >= 0 && h >= 0 && px + w <= t.Width() && py + h <= t.Height();
    };
    if (!inside(x, y, width, height, *source) || !inside(destX, destY, width, height, *this)) {
        throw std::out_of_range("ReadPixels rectangle lies outside a texture");
    }
    const auto from = source->Pixels();
    // Taken only after the checks, because MutablePixels counts as a change even if nothing is
    // written.
    const auto to = MutablePixels();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        // Four bytes a pixel: in a source 4 wide, x = 1 on row 2 starts at (2 * 4 + 1) * 4 = 36.
        const std::size_t src = (static_cast<std::size_t>(y + row) * source->Width() + x) * 4;
        const std::size_t dst = (static_cast<std::size_t>(destY + row) * Width() + destX) * 4;
        std::memcpy(to.data() + dst, from.data() + src, rowBytes);
    }
}

} // namespace Platform
