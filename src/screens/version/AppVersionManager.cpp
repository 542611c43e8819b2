/*
 * Turns the client's demand for a newer app version into a popup on the early screen stack.
 * Initialize subscribes to the client's event, and its handler builds the popup, whose one button
 * asks UpdateGame for the store page. The handler captures this, so Dispose has to drop the
 * subscription before the manager goes away.
 */
#include "src/screens/version/AppVersionManager.h"

#include "src/backend/client/Client.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/version/UpdateGame.h"

namespace Orvane {

AppVersionManager::AppVersionManager(EarlyScreenManager& earlyScreenManager, Network::Client& client,
                                     UpdateGame& updateGame)
    : _earlyScreenManager(earlyScreenManager), _client(client), _updateGame(updateGame)
{
}

void AppVersionManager::Initialize()
{
    _unsupportedVersion = _client.OnShowUnsupportedVersionPopup().Subscribe(
        [this](const Version& requiredVersion) { ShowUnsupportedVersionPopup(requiredVersion); });
}

void AppVersionManager::Dispose()
{
    _unsupportedVersion.Reset();
}

UniversalPopup* AppVersionManager::ShowUnsupportedVersionPopup(const Version& requiredVersion)
{
    auto* popup = _earlyScreenManager.CreateScreen<UniversalPopup>();
    if (popup == nullptr)
        return nullptr;
    // The store opener lives for the process, longer than the popup; the popup stays up, so
    // every tap opens the store page again.
    UpdateGame* updateGame = &_updateGame;
    // The demanded version goes into the body as a substitution: Version 2.0.1 arrives as the pair
    // "version" and "2.0.1", and the localized text decides where it stands.
    popup->AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText("update_need_title")
        .EnableBodyText("update_need_subtitle", {Localization::LocPair("version", requiredVersion.ToString())})
        .AddTextButton(
            UniversalPopupButtonType::YesTextButton, "ok_btn", [updateGame] { updateGame->OpenStorePage(); }, false)
        .AddAnalyticsScreenId("error_popup")
        .SetCanBeClosedByDeepLink(false);
    return popup;
}

} // namespace Orvane
