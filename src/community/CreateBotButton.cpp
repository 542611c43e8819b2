/*
 * Turns a click into either a sign-in prompt or the bot creation page. Inject supplies the two
 * services, Awake subscribes to the button, and OnClick lets the login controller decide which way
 * to go.
 */
#include "src/community/CreateBotButton.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "src/community/ILoginController.h"
#include "src/community/IUgmcFacade.h"
#include "src/screens/BaseScreen.h"

namespace Orvane::Ugmc {

void CreateBotButton::Inject(Platform::Container& container)
{
    _ugmcFacade = &container.Resolve<IUgmcFacade>();
    _loginController = &container.Resolve<Login::ILoginController>();
}

void CreateBotButton::Awake()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
}

void CreateBotButton::OnClick()
{
    // A click that comes before Inject does nothing.
    if (_ugmcFacade == nullptr || _loginController == nullptr)
        return;
    if (_loginController->IsBotCreateLoginRequired()) {
        // After the sign-in, the login flow's profile open lands on bot creation.
        _loginController->ShowLogInPopup(nullptr, _webviewOpeningSource, _ugmcFacade->GetCreateBotUrl());
        return;
    }
    const std::string screenId = _parentScreen != nullptr ? _parentScreen->AnalyticsScreenId() : std::string();
    // Nothing here waits for the page; the task is dropped and the facade reports a failed open
    // itself.
    Platform::Task<> opening = _ugmcFacade->OpenCreateBotUrl(screenId, _webviewOpeningSource);
    (void)opening;
}

} // namespace Orvane::Ugmc
