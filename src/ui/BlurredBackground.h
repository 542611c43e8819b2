#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace Platform {
class Image;
}

namespace Orvane::UI {

class BlurredSpritesManager;
class MatchBackgroundSprite;

// Shows the blurred picture of the background behind it (a given image, else the top
// BlurredBackgroundSource), lined up through MatchBackgroundSprite.
class BlurredBackground final : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    void Construct(BlurredSpritesManager& manager) { _blurredSpritesManager = &manager; }

    void Setup(Platform::Image& image, MatchBackgroundSprite& match, Platform::Image* optionalSourceImage = nullptr,
               std::string blurConfigId = "default_blur_config");

    void UpdateBlur();

    void Start() override { UpdateBlur(); }
    void OnDestroy() override;

private:
    BlurredSpritesManager* _blurredSpritesManager = nullptr;
    MatchBackgroundSprite* _matchBackgroundSprite = nullptr;
    Platform::Image* _image = nullptr;
    std::string _blurConfigId{"default_blur_config"};
    Platform::Image* _optionalSourceImage = nullptr;
};

} // namespace Orvane::UI
