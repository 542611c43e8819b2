/*
 * Completes one result from either a provider click or the popup's closing; the first to arrive
 * wins, because TrySetResult leaves a completed result alone.
 */
#include "src/community/login/LoginMethodsPopup.h"

#include "src/community/login/SignInButtons.h"

#include <string>

namespace Orvane::Login {

void LoginMethodsPopup::Awake()
{
    PopupScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void LoginMethodsPopup::Start()
{
    PopupScreen::Start();
    if (_signInButtons == nullptr)
        return;
    // The provider is set before closing, so the empty result that closing sets comes too late to
    // replace it.
    _signInClicked = _signInButtons->OnSignInClicked().Subscribe([this](LoginMethod method) {
        _resultCompletionSource.TrySetResult(method);
        CloseScreen();
    });
}

void LoginMethodsPopup::ClosedByScreenManager(bool hideInstantly)
{
    // The base may destroy the screen; the source's state outlives it.
    Platform::TaskCompletionSource<std::optional<LoginMethod>> result = _resultCompletionSource;
    PopupScreen::ClosedByScreenManager(hideInstantly);
    result.TrySetResult(std::nullopt);
}

} // namespace Orvane::Login
