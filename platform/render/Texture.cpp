/*
 * Stores pixels as four bytes each, row after row, and reads them back singly or filtered. Each
 * change raises the content version, and together with the id this lets a holder of a copy notice
 * that it is out of date. Access to pixels checks first that the texture was not destroyed.
 * Destroy and the destructor both report the id to the registered listeners.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// Counts up from 1, so a released texture's id is not handed out again and 0 names no texture.
std::atomic<std::uint64_t> g_nextTextureId{1};

// Renderers live on the main thread, as textures do. Never destroyed, so a texture that outlives
// the other statics at exit still finds the list.
std::vector<std::pair<Texture::ReleaseListener, void*>>& ReleaseListeners()
{
    static auto* listeners = new std::vector<std::pair<Texture::ReleaseListener, void*>>();
    return *listeners;
}

} // namespace

void Texture::AddReleaseListener(ReleaseListener listener, void* context)
{
    ReleaseListeners().emplace_back(listener, context);
}

void Texture::RemoveReleaseListener(ReleaseListener listener, void* context)
{
    auto& list = ReleaseListeners();
    list.erase(std::remove(list.begin(), list.end(), std::make_pair(listener, context)), list.end());
}

void Texture::NotifyReleased()
{
    // A copy: a listener may unregister while being told.
    const auto listeners = ReleaseListeners();
    for (const auto& [listener, context] : listeners) {
        listener(_id, context);
    }
}

// A texture that was destroyed explicitly reports its id a second time here, so listeners must
// accept an id they have already dropped.
Texture::~Texture()
{
    NotifyReleased();
}

Texture::Texture(int width, int height) : _id(g_nextTextureId.fetch_add(1))
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Texture size must be positive, got " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    _width = width;
    _height = height;
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

// Brings a destroyed texture back under the same id. rgba must hold width * height * 4 bytes, as
// later reads index by these sizes.
void Texture::Reset(int width, int height, PixelBuffer rgba)
{
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _destroyed = false;
    ++_contentVersion;
}

void Texture::Destroy()
{
    _destroyed = true;
    _pixels.clear();
    // Clearing alone would keep the memory reserved.
    _pixels.shrink_to_fit();
    ++_contentVersion;
    NotifyReleased();
}

void Texture::CheckAlive() const
{
    if (_destroyed) {
        throw std::logic_error("Texture '" + _name + "' was destroyed");
    }
}

std::span<const std::uint8_t> Texture::Pixels() const
{
    CheckAlive();
    return _pixels;
}

std::span<std::uint8_t> Texture::MutablePixels()
{
    CheckAlive();
    // The version rises when the span is handed out, not when it is written, so take a new span
    // for each round of changes.
    ++_contentVersion;
    return _pixels;
}

int Texture::Wrap(int i, int size) const
{
    if (i >= 0 && i < size) {
        return i;
    }
    switch (_wrapMode) {
    case TextureWrapMode::Repeat: {
        // The remainder keeps the sign of i: with size 4, -1 gives -1 and becomes 3.
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    case TextureWrapMode::Clamp:
        return i < 0 ? 0 : size - 1;
    case TextureWrapMode::Mirror: {
        // With size 4 the pattern repeats every 8: 4 maps to 3, 7 to 0, and -1 becomes 7 and then
        // 0.
        const int period = 2 * size;
        int m = i % period;
        if (m < 0) {
            m += period;
        }
        return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
        // Reflects only around zero, then clamps: with size 4, -1 gives 0, -4 gives 3, and -5
        // stays at 3.
        const int m = i < 0 ? -i - 1 : i;
        return m < size ? m : size - 1;
    }
    }
    return 0;
}

Color32 Texture::GetPixel32(int x, int y) const
{
    CheckAlive();
    const std::size_t index =
        (static_cast<std::size_t>(Wrap(y, _height)) * static_cast<std::size_t>(_width) + Wrap(x, _width)) * 4;
    return {_pixels[index], _pixels[index + 1], _pixels[index + 2], _pixels[index + 3]};
}

void Texture::SetPixel32(int x, int y, Color32 color)
{
    CheckAlive();
    // Writes do not wrap as reads do. The check comes before the version rises, so a refused write
    // leaves it unchanged.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside texture '" +
                                _name + "'");
    }
    const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + x) * 4;
    ++_contentVersion;
    _pixels[index] = color.r;
    _pixels[index + 1] = color.g;
    _pixels[index + 2] = color.b;
    _pixels[index + 3] = color.a;
}

void Texture::Fill(Color32 color)
{
    CheckAlive();
    ++_contentVersion;
    if (_pixels.empty()) {
        return;
    }
    if (color.r == color.g && color.g == color.b && color.b == color.a) {
        std::memset(_pixels.data(), color.r, _pixels.size());
        return;
    }
    // One row pixel by pixel, then whole rows: large atlases are filled at start-up.
    const std::size_t row = std::min(_pixels.size(), static_cast<std::size_t>(std::max(_width, 1)) * 4);
    const std::uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    for (std::size_t i = 0; i < row; i += 4) {
        std::memcpy(&_pixels[i], pixel, 4);
    }
    for (std::size_t i = row; i < _pixels.size(); i += row) {
        std::memcpy(&_pixels[i], _pixels.data(), std::min(row, _pixels.size() - i));
    }
}

Color Texture::Sample(float u, float v) const
{
    CheckAlive();
    const float fx = u * static_cast<float>(_width);
    const float fy = v * static_cast<float>(_height);
    if (_filterMode == FilterMode::Point) {
        return GetPixel(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
    }
    // Pixel centres sit at half-integer positions.
    const float px = fx - 0.5f;
    const float py = fy - 0.5f;
    // Floor, not a plain cast, which would turn -0.5 into 0. With width 4, u = 0.5 gives px 1.5,
    // an even mix of columns 1 and 2; u = 0 gives column -1, which the wrap mode resolves.
    const int x0 = static_cast<int>(std::floor(px));
    const int y0 = static_cast<int>(std::floor(py));
    const float tx = px - static_cast<float>(x0);
    const float ty = py - static_cast<float>(y0);
    const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

bool Texture::AllOpaque(std::span<const std::uint8_t> rgba)
{
    // Alpha is every fourth byte, starting at 3. An empty span counts as opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

} // namespace Platform
