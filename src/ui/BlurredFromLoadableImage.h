/*
 * Declares a component that ties one image to the sprite changes of a loadable image. The setters
 * only store their values, so the image, the blur choice and the optional canvas group and fitter
 * belong before Follow, which applies them at once. A value set later takes effect with the next
 * sprite change.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class AspectRatioFitter;
class CanvasGroup;
class Image;
} // namespace Platform

namespace Orvane::UI {

class BlurredSpritesManager;
class LoadableImage;

// Shows the blurred copy of whatever a LoadableImage shows, fading it in.
class BlurredFromLoadableImage final : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    void Construct(BlurredSpritesManager& manager) { _blurredSpritesManager = &manager; }

    void SetImage(Platform::Image* image) { _image = image; }
    // A null group turns fading off. The time applies only when a copy is shown, as hiding is
    // immediate.
    void SetCanvasGroup(Platform::CanvasGroup* group, float fadeTime)
    {
        _canvasGroup = group;
        _fadeTime = fadeTime;
    }
    void SetAspectRatioFitter(Platform::AspectRatioFitter* fitter) { _aspectRatioFitter = fitter; }
    void SetBlurByConfig(std::string blurConfigId)
    {
        _isBlurByConfig = true;
        _blurConfigId = std::move(blurConfigId);
    }
    // Leaves the placement id unused until SetBlurByConfig is called again.
    void SetBlurNumbers(int sizeDivisor, int samples)
    {
        _isBlurByConfig = false;
        _sizeDivisor = sizeDivisor;
        _samples = samples;
    }
    // Follows the image from now on, starting with its current sprite.
    void Follow(LoadableImage& loadableImage);

    void OnDestroy() override;

private:
    void Apply(const std::shared_ptr<Platform::Sprite>& sprite);

    BlurredSpritesManager* _blurredSpritesManager = nullptr;
    LoadableImage* _loadableImage = nullptr;
    Platform::Image* _image = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    float _fadeTime = 0.3f;
    Platform::AspectRatioFitter* _aspectRatioFitter = nullptr;
    bool _isBlurByConfig = true;
    int _sizeDivisor = 16;
    int _samples = 16;
    std::string _blurConfigId{"default_blur_config"};
    // Held for as long as changes are wanted; OnDestroy resets it before releasing the copy.
    Platform::Subscription _spriteChanged;
};

} // namespace Orvane::UI
