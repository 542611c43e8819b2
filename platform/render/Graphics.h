#pragma once

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/scene/Vector2.h"

namespace Platform {

// Whole-texture operations of the renderer.
class Graphics {
public:
    // Resamples the source over the whole destination with the source's filter and wrap mode.
    static void Blit(const Texture& source, RenderTexture& destination);
    // The destination's texture coordinates are mapped to source coordinates uv * scale + offset,
    // which copies a sub-rectangle of the source (a sprite of an atlas) when scale and offset say so.
    static void Blit(const Texture& source, RenderTexture& destination, Vector2 scale, Vector2 offset);
    // Runs one pass of the material. A material without passes copies as the plain Blit does;
    // a pass index outside the material throws std::out_of_range. Source and destination must differ.
    static void Blit(const Texture& source, RenderTexture& destination, const Material& material, int pass = 0);

    // Copies every pixel; both textures must have the same size (std::invalid_argument otherwise)
    // and the device must support the copy (std::logic_error otherwise, see IsCopyTextureSupported).
    static void CopyTexture(const Texture& source, Texture& destination);

    // Whether the device can copy a render texture into an ordinary texture on the graphics processor.
    static bool IsCopyTextureSupported();
    static void SetCopyTextureSupported(bool supported);
};

} // namespace Platform
