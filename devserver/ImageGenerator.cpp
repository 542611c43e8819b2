/*
 * Reads a picture's name and size out of a file name, and paints and encodes that picture on
 * demand. ParseFileName checks only the form; Webp checks the size, looks in the cache and
 * otherwise paints from a hash of the name. The mutex guards the cache alone and is not held while
 * encoding, so a slow picture does not block the others.
 */
#include "devserver/ImageGenerator.h"

#include <charconv>
#include <vector>

#include <webp/encode.h>

namespace Quillora::DevServer {

bool ImageGenerator::ParseFileName(const std::string& fileName, std::string& name, int& width, int& height)
{
    const std::string extension = ".webp";
    if (fileName.size() <= extension.size() ||
        fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    // Split from the right, so the name may itself hold underscores: "a_b_640_480.webp" gives
    // "a_b", 640 and 480. An underscore at index 0 is refused, as h - 1 below would wrap.
    const size_t h = stem.rfind('_');
    if (h == std::string::npos || h == 0)
        return false;
    const size_t w = stem.rfind('_', h - 1);
    if (w == std::string::npos)
        return false;
    auto parse = [](const std::string& text, int& out) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    };
    if (!parse(stem.substr(w + 1, h - w - 1), width) || !parse(stem.substr(h + 1), height))
        return false;
    name = stem.substr(0, w);
    return true;
}

std::shared_ptr<const std::string> ImageGenerator::Webp(const std::string& name, int width, int height)
{
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return nullptr;
    const std::string key = name + "/" + std::to_string(width) + "x" + std::to_string(height);
    {
        std::lock_guard lock(_mutex);
        auto it = _cache.find(key);
        if (it != _cache.end())
            return it->second;
    }

    // Depends on nothing but the name's bytes, with unsigned wrap-around, so colours stay the same
    // between runs; std::hash does not promise that.
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    const uint8_t r = static_cast<uint8_t>(hash), g = static_cast<uint8_t>(hash >> 8),
                  b = static_cast<uint8_t>(hash >> 16);

    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            const int shade = (y * 255) / height;
            const bool stripe = ((x + y) / 40) % 2 == 0;
            rgb[i] = static_cast<uint8_t>((r + shade) / 2 + (stripe ? 20 : 0));
            rgb[i + 1] = static_cast<uint8_t>((g + (x * 255) / width) / 2);
            rgb[i + 2] = static_cast<uint8_t>((b + 255 - shade) / 2);
        }
    }
    uint8_t* output = nullptr;
    const size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, 70.0f, &output);
    if (size == 0 || output == nullptr) {
        WebPFree(output);
        return nullptr;
    }
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(output), size);
    WebPFree(output);

    std::lock_guard lock(_mutex);
    // Two threads may have encoded the same picture meanwhile; emplace keeps the entry that came
    // first, and both callers get that one.
    return _cache.emplace(key, bytes).first->second;
}

} // namespace Quillora::DevServer
