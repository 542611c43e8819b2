/*
 * Shows a single warning popup when the client reports the account deleted, and reloads the app
 * when the reader presses its button. Initialize subscribes, the first event drops the
 * subscription and opens the popup, and the button deletes the local credentials before the
 * reload. Dispose ends the subscription if no event has come.
 */
#include "src/community/profile/UserProfileDeletedController.h"

#include "src/backend/client/Client.h"
#include "src/backend/identity/AuthService.h"
#include "src/core/startup/ApplicationHelper.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopup.h"

#include <string>

namespace Orvane {

UserProfileDeletedController::UserProfileDeletedController(IScreenManager& screenManager, Network::Client& client,
                                                           Login::AuthService& authService)
    : _screenManager(screenManager), _client(client), _authService(authService)
{
}

void UserProfileDeletedController::Initialize()
{
    // The callback holds this, so the subscription is kept in a field for Dispose to reset.
    _accountDeleted = _client.OnAccountDeleted().Subscribe([this] { OnAccountDeleted(); });
}

void UserProfileDeletedController::Dispose()
{
    _accountDeleted.Reset();
}

void UserProfileDeletedController::OnAccountDeleted()
{
    // Every later call of the deleted account answers the same: one popup is enough.
    _accountDeleted.Reset();
    auto* popup = dynamic_cast<UniversalPopup*>(_screenManager.CreateScreen(UniversalPopup::ScreenType));
    if (popup == nullptr)
        return;
    popup->AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText("warning_title")
        .EnableBodyText("delete_account_done_title")
        .AddTextButton(
            UniversalPopupButtonType::YesTextButton, "ok_btn", [this] { ReloadWithoutCredentials(); }, true)
        .AddAnalyticsScreenId(std::string(ScreenId))
        .SetCanBeClosedByDeepLink(false);
}

void UserProfileDeletedController::ReloadWithoutCredentials()
{
    // The credentials go before the reload, so that the restarted app does not find the deleted
    // account's.
    _authService.DeleteLocalUserCredentials();
    ApplicationHelper::ReloadApp();
}

} // namespace Orvane
