#pragma once

#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class CanvasGroup;
class Sprite;
} // namespace Platform
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

// The picture a show's tag uses in place of the icon tag: it fades in once its picture is
// there. A card's video preview, when it gets one, is given through its playing flag.
class ContentCategoryTagShowView final : public Platform::Component {
public:
    static constexpr float DefaultFadeDuration = 0.3f;

    // Template settings.
    void SetParts(Platform::CanvasGroup* canvasGroup, UI::LoadableImage* image)
    {
        _canvasGroup = canvasGroup;
        _image = image;
    }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }

    void Awake() override;
    void OnDestroy() override;

    // While a preview plays over the card the picture steps aside.
    void OnPreviewPlayingChanged(bool playing);

private:
    void OnSpriteChanged(const std::shared_ptr<Platform::Sprite>& sprite);
    void Fade(float alpha);

    Platform::CanvasGroup* _canvasGroup = nullptr;
    UI::LoadableImage* _image = nullptr;
    float _fadeDuration = DefaultFadeDuration;
    Platform::Subscription _spriteChanged;
};

} // namespace Orvane::Series
