#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace Platform {

// A render target. Temporaries are pooled by size: GetTemporary hands out a free one or a new one,
// ReleaseTemporary returns it to the pool.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : Texture(width, height) { }

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height);
    // Releasing a texture that the pool did not hand out, or releasing twice, is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Number of idle temporaries kept by the pool.
    static std::size_t PooledCount();
    static void ClearPool();

    // The target that Texture2D::ReadPixels reads from; may be null.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

private:
    bool _isTemporary = false;
    bool _inUse = false;
};

} // namespace Platform
