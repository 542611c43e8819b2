#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
}

namespace Orvane {

class BaseScreen;
namespace Ugmc {
class IUgmcFacade;
}

// Opens the community's home page, reported as opened from the screen it sits on.
class CommunityButton : public Platform::Component {
public:
    void SetViews(Platform::Button* button, BaseScreen* parentScreen)
    {
        _button = button;
        _parenScreen = parentScreen;
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

    void OnClick();

private:
    Platform::Button* _button = nullptr;
    BaseScreen* _parenScreen = nullptr;
    Ugmc::IUgmcFacade* _ugmcFacade = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane
