#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/PixelBuffer.h"
#include "platform/render/Texture2D.h"

namespace Orvane::UI {

// Pixels of a decoded picture, RGBA8 with the bottom row first (the texture layout). Made on any
// thread; becomes a texture on the main thread without copying.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    Platform::PixelBuffer rgba;
    // Every alpha is 255: the renderer copies such a picture instead of blending it.
    bool opaque = false;
};

// The pixel size a picture is drawn at. A picture decoded for it is scaled once, the way the renderer
// would stretch it on every frame; 0 × 0 keeps the picture's own size.
struct PictureScale {
    int width = 0;
    int height = 0;
    bool Any() const { return width > 0 && height > 0; }
};

// A picture that could not be decoded or that the limits refuse.
class PictureDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PictureKind { Webp, Engine };

// Limits and decoders of downloaded pictures. Headers come from the network, so sizes are checked
// in 64 bits before anything is allocated.
class PictureDecoder {
public:
    static constexpr int MaxSide = 16384;
    static constexpr std::uint64_t MaxBytes = std::uint64_t{64} << 20;

    // Throws PictureDecodeError for a size the limits refuse.
    static void CheckSize(std::int64_t width, std::int64_t height);
    // The size a PNG or JPEG header announces; nothing when it cannot be read.
    static std::optional<std::pair<int, int>> PeekEngineSize(std::span<const std::uint8_t> bytes);

    // Any thread. Throws PictureDecodeError.
    static DecodedPicture Decode(PictureKind kind, std::span<const std::uint8_t> bytes, PictureScale scale = {});
    static DecodedPicture DecodeEngine(std::span<const std::uint8_t> bytes, PictureScale scale = {});
    // Whether a picture of width x height is scaled for the scale: it is set, differs and passes the limits.
    static bool WantsScaling(int width, int height, PictureScale scale);
    // The picture scaled to the scale (see WantsScaling); nothing when it cannot be scaled.
    static std::optional<DecodedPicture> Scaled(int width, int height, std::span<std::uint8_t> rgbaTopFirst,
                                                bool opaque, PictureScale scale);

    // Main thread: a texture over the picture's pixels (taken, not copied).
    static std::shared_ptr<Platform::Texture2D> MakeTexture(DecodedPicture picture);
};

} // namespace Orvane::UI
