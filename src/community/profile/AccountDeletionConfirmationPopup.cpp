/*
 * Runs the final confirmation of an account deletion. Enabling the popup locks the confirm button
 * and starts a countdown shown on its label; when the countdown ends, the button unlocks.
 * Confirming asks the login controller to delete the account and closes the popup, while
 * cancelling just closes it. Disabling stops the countdown through its token, so each opening
 * starts again from the full time.
 */
#include "src/community/profile/AccountDeletionConfirmationPopup.h"

#include "platform/di/Container.h"
#include "platform/runtime/Awaiters.h"
#include "platform/ui/Button.h"
#include "src/community/login/LoginController.h"
#include "src/core/localization/TextLocalizer.h"

#include <string>

namespace Orvane::Screens {

void AccountDeletionConfirmationPopup::Inject(Platform::Container& container)
{
    PopupScreen::Inject(container);
    _loginController = &container.Resolve<Login::LoginController>();
}

void AccountDeletionConfirmationPopup::Awake()
{
    PopupScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void AccountDeletionConfirmationPopup::OnEnable()
{
    PopupScreen::OnEnable();
    if (_cancelButton != nullptr)
        _cancelClick = _cancelButton->onClick.Subscribe([this] { CloseScreen(false); });
    if (_confirmButton != nullptr) {
        _confirmClick = _confirmButton->onClick.Subscribe([this] { OnConfirm(); });
        _confirmButton->SetInteractable(false);
    }
    _countdown.CancelAndDispose();
    // A cancelled source stays cancelled, so a new countdown needs a new one.
    _countdown = Platform::CancellationTokenSource();
    CountdownAsync(CountdownSeconds, _countdown.Token()).Forget();
}

void AccountDeletionConfirmationPopup::OnDisable()
{
    PopupScreen::OnDisable();
    _cancelClick.Reset();
    _confirmClick.Reset();
    _countdown.CancelAndDispose();
}

Platform::Task<> AccountDeletionConfirmationPopup::CountdownAsync(int seconds, Platform::CancellationToken token)
{
    // Zero is shown too: with 3 the label reads 3, 2, 1, 0, and the button unlocks after four
    // waits of 1000 ms.
    for (int remaining = seconds; remaining >= 0; --remaining) {
        if (_confirmButtonTextLocalizer != nullptr)
            _confirmButtonTextLocalizer->Localize("timer_sec_btn", "seconds", std::to_string(remaining));
        try {
            co_await Platform::Delay(1000, token);
        } catch (const Platform::OperationCanceledException&) {
            co_return;
        }
        // Covers a cancellation that arrives as the wait completes, so a stopped countdown does
        // not go on to unlock the button.
        if (token.IsCancellationRequested())
            co_return;
    }
    if (_confirmButtonTextLocalizer != nullptr)
        _confirmButtonTextLocalizer->Localize("delete_cta", std::vector<Localization::LocPair>{});
    if (_confirmButton != nullptr)
        _confirmButton->SetInteractable(true);
}

void AccountDeletionConfirmationPopup::OnConfirm()
{
    if (_loginController != nullptr)
        _loginController->DeleteAccount();
    CloseScreen(false);
}

} // namespace Orvane::Screens
