/*
 * Turns encoded picture bytes into RGBA pixels and then into a texture. Decode sends WebP to its
 * importer and everything else to DecodeEngine, which reads the size from the header, checks it,
 * decodes, checks again and scales if asked. Refused sizes and failed decodes end in a
 * PictureDecodeError, while scaling that is not possible falls back to the picture's own size.
 * MakeTexture is a separate last step that takes over the pixels.
 */
#include "src/ui/PictureDecoder.h"

#include <utility>

#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageScaler.h"
#include "platform/render/Texture.h"
#include "src/ui/WebpImporter.h"

namespace Orvane::UI {

namespace {

// Takes decoded pixels as they are; Texture2D's own constructor would first clear a buffer of the
// picture's size on the main thread.
class PictureTexture final : public Platform::Texture2D {
public:
    // The base is built at 1 x 1 to keep its buffer tiny; Reset then moves the real pixels in
    // without copying them.
    explicit PictureTexture(DecodedPicture picture) : Texture2D(1, 1)
    {
        Reset(picture.width, picture.height, std::move(picture.rgba));
        SetOpaque(picture.opaque);
    }
};

// Bytes 0, 0, 1, 0 read as 256. The caller must make sure that at + count lies within the bytes,
// and a count above 4 would lose the leading ones.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

std::optional<std::pair<int, int>> PeekPng(std::span<const std::uint8_t> bytes)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return std::nullopt;
    // Read as unsigned, since a header can hold values that do not fit an int. An oversized side
    // is reported as MaxSide + 1, which converts without overflow and is then refused by
    // CheckSize.
    const std::uint32_t width = BigEndian(bytes, 16, 4);
    const std::uint32_t height = BigEndian(bytes, 20, 4);
    if (width > static_cast<std::uint32_t>(PictureDecoder::MaxSide) ||
        height > static_cast<std::uint32_t>(PictureDecoder::MaxSide))
        return std::pair<int, int>(PictureDecoder::MaxSide + 1, PictureDecoder::MaxSide + 1);
    return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
}

} // namespace

// Four bytes per pixel: 1000 x 500 needs 2,000,000. The sides are tested first, so the product is
// formed only from positive values within MaxSide.
void PictureDecoder::CheckSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > MaxBytes)
        throw PictureDecodeError("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " is refused");
}

std::optional<std::pair<int, int>> PictureDecoder::PeekEngineSize(std::span<const std::uint8_t> bytes)
{
    switch (Platform::ImageDecoder::DetectFormat(bytes)) {
    case Platform::ImageFormat::Png:
        return PeekPng(bytes);
    case Platform::ImageFormat::Jpeg:
        // libjpeg's own reading: a scan of the markers can be led to a frame header that libjpeg skips.
        return Platform::ImageDecoder::JpegSize(bytes);
    case Platform::ImageFormat::Unknown:
        break;
    }
    return std::nullopt;
}

// A target beyond the limits counts as no scaling rather than as an error, so the picture keeps
// its own size.
bool PictureDecoder::WantsScaling(int width, int height, PictureScale scale)
{
    return scale.Any() && (scale.width != width || scale.height != height) &&
           static_cast<std::uint64_t>(scale.width) * static_cast<std::uint64_t>(scale.height) * 4 <= MaxBytes &&
           scale.width <= MaxSide && scale.height <= MaxSide;
}

std::optional<DecodedPicture> PictureDecoder::Scaled(int width, int height, std::span<std::uint8_t> rgbaTopFirst,
                                                     bool opaque, PictureScale scale)
{
    if (!WantsScaling(width, height, scale))
        return std::nullopt;
    Platform::PixelBuffer scaled =
        Platform::ImageScaler::ScaleLinear(rgbaTopFirst, width, height, scale.width, scale.height);
    // An empty buffer means the scaler produced nothing; the caller then goes on with the unscaled
    // pixels.
    if (scaled.empty())
        return std::nullopt;
    return DecodedPicture{scale.width, scale.height, std::move(scaled), opaque};
}

DecodedPicture PictureDecoder::DecodeEngine(std::span<const std::uint8_t> bytes, PictureScale scale)
{
    const auto size = PeekEngineSize(bytes);
    if (!size)
        throw PictureDecodeError("not a PNG or JPEG picture");
    // Checked before decoding, so a huge size in the header is refused before its pixels are
    // unpacked.
    CheckSize(size->first, size->second);
    Platform::DecodedImage image = Platform::ImageDecoder::Decode(bytes, MaxBytes);
    if (!image.Ok())
        throw PictureDecodeError(image.error);
    // The decoder may read a size that differs from the header that was checked.
    CheckSize(image.width, image.height);
    const bool jpeg = Platform::ImageDecoder::DetectFormat(bytes) == Platform::ImageFormat::Jpeg;
    // JPEG has no alpha channel, so the scan over the pixels is skipped for it.
    const bool opaque = jpeg || Platform::Texture::AllOpaque(image.rgba);
    if (WantsScaling(image.width, image.height, scale)) {
        // Scaled expects the top row first, so the decoded rows are turned in place; if it yields
        // nothing, the second flip restores their order.
        Platform::ImageScaler::FlipRows(image.rgba, image.width, image.height);
        if (auto scaled = Scaled(image.width, image.height, image.rgba, opaque, scale))
            return std::move(*scaled);
        Platform::ImageScaler::FlipRows(image.rgba, image.width, image.height);
    }
    return DecodedPicture{image.width, image.height, std::move(image.rgba), opaque};
}

DecodedPicture PictureDecoder::Decode(PictureKind kind, std::span<const std::uint8_t> bytes, PictureScale scale)
{
    // For kinds other than WebP the format is detected from the bytes themselves, so a PNG and a
    // JPEG take the same path.
    return kind == PictureKind::Webp ? WebpImporter::Decode(bytes, scale) : DecodeEngine(bytes, scale);
}

std::shared_ptr<Platform::Texture2D> PictureDecoder::MakeTexture(DecodedPicture picture)
{
    return std::make_shared<PictureTexture>(std::move(picture));
}

} // namespace Orvane::UI
