#pragma once

#include <memory>

#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

namespace Platform {

// On a root canvas: its graphics are drawn into the render texture instead of the screen,
// the canvas rectangle filling the whole texture. A RawImage can then show the texture.
class CanvasRenderTarget final : public Component {
public:
    const std::shared_ptr<RenderTexture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<RenderTexture> texture) { _texture = std::move(texture); }

private:
    std::shared_ptr<RenderTexture> _texture;
};

} // namespace Platform
