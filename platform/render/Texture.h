#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace Platform {

enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };
enum class FilterMode { Point, Bilinear, Trilinear };

// An RGBA8 pixel buffer. Row 0 is the bottom row and (0, 0) the bottom-left pixel, so sprite
// rectangles and texture coordinates both count from the bottom-left corner.
class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    int Width() const { return _width; }
    int Height() const { return _height; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    TextureWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

    FilterMode Filter() const { return _filterMode; }
    void SetFilter(FilterMode mode) { _filterMode = mode; }

    // Frees the pixels at once; any later pixel access throws std::logic_error.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    std::span<const std::uint8_t> Pixels() const;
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
    void Reset(int width, int height, std::vector<std::uint8_t> rgba);
    void CheckAlive() const;

private:
    int Wrap(int i, int size) const;

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::string _name;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    FilterMode _filterMode = FilterMode::Bilinear;
    bool _destroyed = false;
};

} // namespace Platform
