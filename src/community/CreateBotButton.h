#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Button;
} // namespace Platform

namespace Orvane {
class BaseScreen;
} // namespace Orvane

namespace Orvane::Login {
class ILoginController;
} // namespace Orvane::Login

namespace Orvane::Ugmc {

class IUgmcFacade;

// Opens the community's bot creation, after a sign-in when the login configuration wants one.
class CreateBotButton : public Platform::Component {
public:
    void SetViews(Platform::Button* button, BaseScreen* parentScreen,
                  std::string webviewOpeningSource = "create_bot_button")
    {
        _button = button;
        _parentScreen = parentScreen;
        _webviewOpeningSource = std::move(webviewOpeningSource);
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnClick();

private:
    Platform::Button* _button = nullptr;
    std::string _webviewOpeningSource = "create_bot_button";
    BaseScreen* _parentScreen = nullptr;
    IUgmcFacade* _ugmcFacade = nullptr;
    Login::ILoginController* _loginController = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::Ugmc
