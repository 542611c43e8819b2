#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/Texture.h"

namespace Platform {

class RenderTexture;

// A texture the app owns and fills: decoded images, copies of render textures, generated pixels.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height) : Texture(width, height) { }

    static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = {});

    // Decodes PNG or JPEG data into this texture, taking the image's size. On bad data returns false,
    // puts the reason into *error when given, and leaves the texture as it was.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Copies the active render texture's pixels from (x, y, width, height) to (destX, destY); the
    // rectangle must lie inside both textures (std::out_of_range otherwise).
    void ReadPixels(int x, int y, int width, int height, int destX, int destY);
};

} // namespace Platform
