#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/PixelBuffer.h"

namespace Platform {

enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };
enum class FilterMode { Point, Bilinear, Trilinear };

// An RGBA8 pixel buffer. Row 0 is the bottom row and (0, 0) the bottom-left pixel, so sprite
// rectangles and texture coordinates both count from the bottom-left corner.
class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    // Unique for the process, so caches keyed by it never confuse a new texture with a freed one.
    std::uint64_t Id() const { return _id; }
    // Bumped whenever the pixels may have changed, so uploaded copies know when to refresh.
    std::uint64_t ContentVersion() const { return _contentVersion; }
    // Marks pixels written through MutablePixels() as changed.
    void Apply() { ++_contentVersion; }

    // Told when a texture's pixels go away (Destroy or destruction), to free uploaded copies.
    using ReleaseListener = void (*)(std::uint64_t textureId, void* context);
    static void AddReleaseListener(ReleaseListener listener, void* context);
    static void RemoveReleaseListener(ReleaseListener listener, void* context);

    int Width() const { return _width; }
    int Height() const { return _height; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    TextureWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

    // Every pixel's alpha is 255, as the maker of the pixels said; any change of them ends it.
    bool IsOpaque() const { return _opaqueVersion == _contentVersion; }
    void SetOpaque(bool opaque) { _opaqueVersion = opaque ? _contentVersion : 0; }
    // Whether RGBA bytes hold alpha 255 in every pixel.
    static bool AllOpaque(std::span<const std::uint8_t> rgba);

    FilterMode Filter() const { return _filterMode; }
    void SetFilter(FilterMode mode) { _filterMode = mode; }

    // Frees the pixels at once; any later pixel access throws std::logic_error.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    std::span<const std::uint8_t> Pixels() const;
    // Counts as a change of the pixels (the caller is about to write them).
    std::span<std::uint8_t> MutablePixels();

    // Pixel coordinates outside the texture are folded back by the wrap mode.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return Color::FromColor32(GetPixel32(x, y)); }
    // Throws std::out_of_range outside the texture.
    void SetPixel32(int x, int y, Color32 color);
    void Fill(Color32 color);

    // Samples at normalised coordinates (0..1 across the texture) with the filter and wrap mode.
    Color Sample(float u, float v) const;

    int WrapX(int x) const { return Wrap(x, _width); }
    int WrapY(int y) const { return Wrap(y, _height); }

protected:
    Texture(int width, int height);
    // Replaces the buffer; the caller guarantees rgba.size() == width * height * 4.
    void Reset(int width, int height, PixelBuffer rgba);
    void CheckAlive() const;

private:
    int Wrap(int i, int size) const;

    void NotifyReleased();

    std::uint64_t _id = 0;
    std::uint64_t _contentVersion = 1;
    std::uint64_t _opaqueVersion = 0;
    int _width = 0;
    int _height = 0;
    PixelBuffer _pixels;
    std::string _name;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    FilterMode _filterMode = FilterMode::Bilinear;
    bool _destroyed = false;
};

} // namespace Platform
