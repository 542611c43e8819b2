#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/screens/PopupScreen.h"

#include <string_view>

namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Login {
class LoginController;
}

namespace Orvane::Screens {

// The last step of deleting the account: the confirm button counts down before it can be
// pressed, so a reader cannot confirm by a double tap.
class AccountDeletionConfirmationPopup : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "AccountDeletionConfirmationPopup";
    static constexpr std::string_view TemplatePath = "Popups/AccountDeletionConfirmationPopup";
    static constexpr std::string_view ScreenId = "account_delete_confirm_popup";
    static constexpr int CountdownSeconds = 3;

    void SetViews(Platform::Button* cancelButton, Platform::Button* confirmButton,
                  Localization::TextLocalizer* confirmButtonTextLocalizer)
    {
        _cancelButton = cancelButton;
        _confirmButton = confirmButton;
        _confirmButtonTextLocalizer = confirmButtonTextLocalizer;
    }
    Platform::Button* ConfirmButton() const { return _confirmButton; }
    Platform::Button* CancelButton() const { return _cancelButton; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Task<> CountdownAsync(int seconds, Platform::CancellationToken token);
    void OnConfirm();

    Platform::Button* _cancelButton = nullptr;
    Platform::Button* _confirmButton = nullptr;
    Localization::TextLocalizer* _confirmButtonTextLocalizer = nullptr;
    Login::LoginController* _loginController = nullptr;
    // A disabled popup stops its count-down, as a routine of a deactivated object would.
    Platform::CancellationTokenSource _countdown;
    Platform::Subscription _cancelClick;
    Platform::Subscription _confirmClick;
};

} // namespace Orvane::Screens
