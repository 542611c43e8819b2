#pragma once

#include "platform/render/Sprite.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string_view>

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Commerce {

// The celebration of a newly gained premium: fades in with the plan's crown, stays, fades out
// and removes itself; a tap skips to the fade-out.
class PremiumSubscriptionActivatedAnimation : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "PremiumSubscriptionActivatedAnimation";

    struct Elements {
        Platform::CanvasGroup* canvasGroup = nullptr;
        Platform::Image* crownImage = nullptr;
        std::shared_ptr<Platform::Sprite> weeklySprite;
        std::shared_ptr<Platform::Sprite> yearlySprite;
        Platform::Button* skipButton = nullptr;
        float fadeTime = 0.3f;
        float visibleTime = 2.0f;
    };

    void Start() override;
    void OnDestroy() override;

    void Init(bool isWeekly);
    void Skip();

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    Elements _elements;
    Platform::Subscription _skipClick;
};

} // namespace Orvane::Commerce
