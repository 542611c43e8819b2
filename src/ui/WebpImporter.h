#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "src/ui/PictureDecoder.h"

namespace Orvane::UI {

// The WebP decoder. Each decoding thread keeps one buffer that only grows (starting at a
// 1280 × 1280 picture) and decodes into it; a picture keeps the buffer it was decoded into, and the
// thread takes a new one of the same size, allocated without clearing, so no pixel is copied.
// A picture scaled for its display size is scaled out of the buffer, which the thread keeps.
class WebpImporter {
public:
    static constexpr std::string_view LogChannel = "WebpImporter";
    static constexpr std::size_t InitialPoolBytes = 6553600;

    // Decodes on the calling thread and makes the texture; null with a log line for no bytes.
    // Throws PictureDecodeError for a picture that cannot be decoded or is refused.
    static std::shared_ptr<Platform::Texture2D> CreateWebpTexture2D(std::span<const std::uint8_t> bytes);

    // Any thread: the picture's pixels, upright in the texture layout. Throws PictureDecodeError.
    // With a scale (see PictureDecoder::WantsScaling) the picture comes scaled to it.
    static DecodedPicture Decode(std::span<const std::uint8_t> bytes, PictureScale scale = {});

    // The calling thread's buffer size in bytes.
    static std::size_t PoolSize();
};

} // namespace Orvane::UI
