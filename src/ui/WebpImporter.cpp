#include "src/ui/WebpImporter.h"

#include <string>
#include <vector>

#include <webp/decode.h>

#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

namespace {

std::vector<std::uint8_t>& Pool()
{
    thread_local std::vector<std::uint8_t> pool;
    if (pool.empty())
        pool.resize(WebpImporter::InitialPoolBytes);
    return pool;
}

} // namespace

std::size_t WebpImporter::PoolSize()
{
    return Pool().size();
}

DecodedPicture WebpImporter::Decode(std::span<const std::uint8_t> bytes)
{
    WebPBitstreamFeatures features;
    if (bytes.empty() || WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        throw PictureDecodeError("not a WebP picture");
    PictureDecoder::CheckSize(features.width, features.height);
    const int width = features.width;
    const int height = features.height;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;

    std::vector<std::uint8_t>& pool = Pool();
    if (pool.size() < needed) {
        pool = std::vector<std::uint8_t>(needed);
        Vessik::LogError("Pool was enlarged, width = " + std::to_string(width) + ", height = " + std::to_string(height),
                         LogChannel);
    }

    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw PictureDecodeError("the WebP decoder does not match its header");
    // Bottom row first, as textures keep their pixels.
    config.options.flip = 1;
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
    return DecodedPicture{width, height, std::vector<std::uint8_t>(pool.begin(), pool.begin() + needed)};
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
