#pragma once

#include "platform/scene/Component.h"

#include <functional>
#include <string_view>

namespace Platform {
class CanvasGroup;
class Image;
} // namespace Platform
namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Commerce {

class FakeUsersManager;

// A ticker of invented premium buyers, one after another with random pauses between; none of
// the names or pictures belongs to a real user or purchase.
class PremiumSubscriptionFakePurchases : public Platform::Component {
public:
    struct Elements {
        Platform::CanvasGroup* canvasGroup = nullptr;
        Platform::Image* avatarImage = nullptr;
        Localization::TextLocalizer* nameText = nullptr;
        float delayMin = 2;
        float delayMax = 5;
        float visibleTime = 1;
        float fadeTime = 0.2f;
    };

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetElements(Elements elements) { _elements = elements; }
    const Elements& GetElements() const { return _elements; }
    // A number in [min, max]; uniform by default.
    void SetRandom(std::function<float(float min, float max)> random) { _random = std::move(random); }

private:
    void ShowNext();
    void FadeOut();
    void Animate();

    Elements _elements;
    FakeUsersManager* _fakeUsersManager = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    std::function<float(float, float)> _random;
};

} // namespace Orvane::Commerce
