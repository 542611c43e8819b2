#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/scene/Rect.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// Draws any texture (a render texture, a video frame) over the rectangle, through a UV window.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // Part of the texture shown, in texture coordinates; (0, 0, 1, 1) is the whole texture.
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& uvRect);

    // Makes the rectangle the pixel size of the shown part of the texture.
    void SetNativeSize();

    const Texture* MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform
