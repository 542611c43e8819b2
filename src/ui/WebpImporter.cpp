#include "src/ui/WebpImporter.h"

#include <string>
#include <utility>

#include <webp/decode.h>

#include "platform/render/ImageScaler.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

namespace {

Platform::PixelBuffer& Pool()
{
    thread_local Platform::PixelBuffer pool;
    if (pool.empty())
        pool.resize(WebpImporter::InitialPoolBytes);
    return pool;
}

} // namespace

std::size_t WebpImporter::PoolSize()
{
    return Pool().size();
}

DecodedPicture WebpImporter::Decode(std::span<const std::uint8_t> bytes, PictureScale scale)
{
    WebPBitstreamFeatures features;
    if (bytes.empty() || WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        throw PictureDecodeError("not a WebP picture");
    PictureDecoder::CheckSize(features.width, features.height);
    const int width = features.width;
    const int height = features.height;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;

    Platform::PixelBuffer& pool = Pool();
    if (pool.size() < needed) {
        pool = Platform::PixelBuffer(needed);
        Vessik::LogError("Pool was enlarged, width = " + std::to_string(width) + ", height = " + std::to_string(height),
                         LogChannel);
    }

    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw PictureDecodeError("the WebP decoder does not match its header");
    // Bottom row first, as textures keep their pixels; a picture to scale is read top first, as the
    // renderer's stretch reads it.
    const bool scaling = PictureDecoder::WantsScaling(width, height, scale);
    config.options.flip = scaling ? 0 : 1;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pool.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = needed;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw PictureDecodeError("WebP decoding failed with status " + std::to_string(static_cast<int>(status)));
    if (config.output.width != width || config.output.height != height)
        throw PictureDecodeError("the WebP picture changed its size while decoding");
    const bool opaque = !features.has_alpha;
    if (scaling) {
        if (auto scaled =
                PictureDecoder::Scaled(width, height, std::span<std::uint8_t>(pool.data(), needed), opaque, scale))
            return std::move(*scaled);
        Platform::ImageScaler::FlipRows(std::span<std::uint8_t>(pool.data(), needed), width, height);
    }
    // The picture keeps the buffer it was decoded into; the thread's next picture gets one of the
    // same size, allocated without being cleared, so no pixel is copied and the pool never shrinks.
    // A buffer larger than its picture only reserves address space: pages nobody wrote are not
    // taken from the machine.
    Platform::PixelBuffer pixels = std::exchange(pool, Platform::PixelBuffer(pool.size()));
    pixels.resize(needed);
    return DecodedPicture{width, height, std::move(pixels), opaque};
}

std::shared_ptr<Platform::Texture2D> WebpImporter::CreateWebpTexture2D(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        Vessik::LogError("Empty or null byte array passed to WebpImporter", LogChannel);
        return nullptr;
    }
    return PictureDecoder::MakeTexture(Decode(bytes));
}

} // namespace Orvane::UI
