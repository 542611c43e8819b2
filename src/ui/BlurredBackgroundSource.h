#pragma once

#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace Platform {
class Image;
}

namespace Orvane::UI {

// Marks an image as a background that blurred backgrounds above it may show; the source enabled
// last is the top one.
class BlurredBackgroundSource final : public Platform::Component {
public:
    void SetImage(Platform::Image* image) { _image = image; }

    static const std::vector<BlurredBackgroundSource*>& Sources() { return SourcesList(); }
    static bool HasSource() { return !SourcesList().empty(); }
    static Platform::RectTransform* TopTransform();
    static std::shared_ptr<Platform::Sprite> TopSprite();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<BlurredBackgroundSource*>& SourcesList();

    Platform::Image* _image = nullptr;
};

} // namespace Orvane::UI
