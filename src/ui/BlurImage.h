/*
 * Holds the choice of sprite, blur and target image for one blurred picture. The image and blur
 * number setters only store values; the sprite and blurred setters also redraw, so call the former
 * first.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace Platform {
class Image;
}

namespace Orvane::UI {

class BlurredSpritesManager;

// Shows a fixed sprite on its image, blurred by a placement of the remote configuration or by
// its own numbers, or plain.
class BlurImage final : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    void Construct(BlurredSpritesManager& manager) { _blurredSpritesManager = &manager; }

    void SetImage(Platform::Image* image) { _image = image; }
    void SetBlurByConfig(std::string blurConfigId)
    {
        _isBlurByConfig = true;
        _blurConfigId = std::move(blurConfigId);
    }
    // The numbers are not checked here; if either is below 1, the manager replaces both with its
    // fallback of 16 and 16.
    void SetBlurNumbers(int sizeDivisor, int samples)
    {
        _isBlurByConfig = false;
        _sizeDivisor = sizeDivisor;
        _samples = samples;
    }

    const std::shared_ptr<Platform::Sprite>& SourceSprite() const { return _sourceSprite; }
    void SetSourceSprite(std::shared_ptr<Platform::Sprite> sprite);
    bool IsBlurred() const { return _isBlurred; }
    void SetIsBlurred(bool blurred);

    void Start() override;
    void OnDestroy() override;

private:
    void Apply();

    // Not owned. While this or the image is null, Apply does nothing, and Start or a later change
    // tries again.
    BlurredSpritesManager* _blurredSpritesManager = nullptr;
    Platform::Image* _image = nullptr;
    bool _isBlurByConfig = true;
    int _sizeDivisor = 16;
    int _samples = 16;
    std::string _blurConfigId{"default_blur_config"};
    std::shared_ptr<Platform::Sprite> _sourceSprite;
    bool _isBlurred = false;
};

} // namespace Orvane::UI
