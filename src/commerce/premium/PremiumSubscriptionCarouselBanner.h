#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace Platform {
class Button;
}

namespace Orvane {
class IScreenManager;
}

namespace Orvane::Commerce {

// An entry point of the premium screen: its button opens it. The store item and the profile
// banner are the same button placed elsewhere.
class PremiumSubscriptionCarouselBanner : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "Banners/PremiumSubscriptionCarouselBanner";

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetButton(Platform::Button* button) { _button = button; }
    Platform::Button* GetButton() const { return _button; }

protected:
    IScreenManager* _screenManager = nullptr;

private:
    Platform::Button* _button = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::Commerce
