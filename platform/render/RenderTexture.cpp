/*
 * Keeps idle temporary render targets in one pool and tracks the active target. GetTemporary takes
 * a texture out of the pool, and ReleaseTemporary puts it back, so a pooled texture is not handed
 * out twice. Neither the pool nor the active pointer is locked.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// Render targets belong to the main thread, as on the phone.
std::vector<std::shared_ptr<RenderTexture>>& Pool()
{
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}

RenderTexture*& ActiveTarget()
{
    static RenderTexture* active = nullptr;
    return active;
}

} // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height)
{
    auto& pool = Pool();
    // Only an exact size match will do; destroyed textures are passed over.
    const auto found = std::find_if(pool.begin(), pool.end(), [&](const std::shared_ptr<RenderTexture>& t) {
        return t->Width() == width && t->Height() == height && !t->IsDestroyed();
    });
    std::shared_ptr<RenderTexture> texture;
    if (found != pool.end()) {
        texture = *found;
        pool.erase(found);
        // The last user may have changed these. The pixels are not cleared here.
        texture->SetWrapMode(TextureWrapMode::Clamp);
        texture->SetFilter(FilterMode::Bilinear);
    } else {
        texture = std::make_shared<RenderTexture>(width, height);
        texture->SetWrapMode(TextureWrapMode::Clamp);
        texture->_isTemporary = true;
    }
    texture->_inUse = true;
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    if (!texture || !texture->_isTemporary || !texture->_inUse) {
        return;
    }
    texture->_inUse = false;
    // A texture on its way to the pool must not stay the active target.
    if (ActiveTarget() == texture.get()) {
        ActiveTarget() = nullptr;
    }
    if (!texture->IsDestroyed()) {
        Pool().push_back(texture);
    }
}

std::size_t RenderTexture::PooledCount()
{
    return Pool().size();
}

void RenderTexture::ClearPool()
{
    // Drops idle textures; those handed out live on with their holders.
    Pool().clear();
}

RenderTexture* RenderTexture::Active()
{
    return ActiveTarget();
}

void RenderTexture::SetActive(RenderTexture* texture)
{
    // A plain pointer that keeps nothing alive: the caller must reset it before the texture goes.
    ActiveTarget() = texture;
}

} // namespace Platform
