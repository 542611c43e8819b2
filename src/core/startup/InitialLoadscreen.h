#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "src/core/startup/IInitialLoadscreen.h"

#include <string_view>

namespace Platform {
class CanvasGroup;
class Node;
class Slider;
class Text;
} // namespace Platform

namespace Orvane {

namespace Analytics {
class IAnalyticsController;
}
namespace Localization {
class ILocalizationManager;
}

// The loading screen of the scene: a bar in percent that moves to each new progress, the
// localized percent text under it, and the fade-out that destroys it once the start is over.
class InitialLoadscreen : public Platform::Component, public IInitialLoadscreen {
public:
    static constexpr std::string_view ScreenId = "app_loading";
    static constexpr const char* LoadingTextKey = "start_loading";
    static constexpr const char* CoefficientKey = "coeff";
    static constexpr float DefaultAnimationDuration = 5.0f;
    static constexpr float DefaultFadeTime = 0.3f;

    // The default layout under `layer`, full size.
    static InitialLoadscreen& CreateUnder(Platform::Node& layer);

    // The scene's parts; the bar's range is set to 0..100.
    void SetParts(Platform::Text* loadingText, Platform::Slider* progressBar, Platform::CanvasGroup* canvasGroup);
    void SetAnimationDuration(float seconds) { _animationDuration = seconds; }
    void SetFadeTime(float seconds) { _fadeTime = seconds; }
    void SetServices(const Localization::ILocalizationManager* localization,
                     Analytics::IAnalyticsController* analyticsController);

    void SetProgress(float progress) override;
    void Close() override;

    // The bar's value in percent and the text shown under it.
    float BarValue() const;
    const std::string& LoadingText() const;

    void OnEnable() override;
    void Start() override;

private:
    void RefreshText();

    Platform::Text* _loadingText = nullptr;
    Platform::Slider* _progressBar = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    float _animationDuration = DefaultAnimationDuration;
    float _fadeTime = DefaultFadeTime;
    const Localization::ILocalizationManager* _localization = nullptr;
    Analytics::IAnalyticsController* _analyticsController = nullptr;
    bool _enabledOnce = false;
    Platform::Tween _move;
};

} // namespace Orvane
