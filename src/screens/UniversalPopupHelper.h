#pragma once

#include "src/core/localization/ILocalizationManager.h"
#include "src/core/storage/ICurrentUserIdProvider.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopup.h"

#include <functional>
#include <string>

namespace Orvane {

// The standard popups, each a universal popup on the regular stack: image, header, body,
// buttons (each closing the popup after its action) and last the analytics screen id.
// Each returns the popup, or null when it could not be created.
class UniversalPopupHelper {
public:
    UniversalPopupHelper(IScreenManager& screenManager, const StorageSystem::ICurrentUserIdProvider& userProfile,
                         const Localization::ILocalizationManager& localizationManager,
                         Analytics::ISupportEmailSender& supportEmailSender)
        : _screenManager(screenManager), _userProfile(userProfile), _localizationManager(localizationManager),
          _supportEmailSender(supportEmailSender)
    {
    }

    UniversalPopup* ShowChangeLanguageWarning(std::function<void()> changeLanguageAction,
                                              std::function<void()> cancelAction);
    PopupScreen* ShowNoConnectionPopup();
    // For content that could not be shown although the back end answered.
    PopupScreen* ShowContentErrorPopup();
    PopupScreen* ShowStoreLoginRequiredPopup();
    PopupScreen* ShowAdErrorPopup();
    UniversalPopup* ShowPurchaseSuccessPopup();
    UniversalPopup* ShowFailedPurchasePopup(int errorCode, const std::string& domain);
    UniversalPopup* ShowFailedValidationPopup(const std::string& errorCode, const std::string& transactionId);
    UniversalPopup* ShowAutoUnlockInfoPopup();
    UniversalPopup* ShowAccountRestoredPopup();

private:
    UniversalPopup* Create();
    UniversalPopup* ShowErrorPopup(const std::string& bodyKey, const std::string& analyticScreenId);
    UniversalPopup* ShowFailedPurchasePopup(const std::string& code);
    // One image, header and body by key and a closing "ok_btn".
    UniversalPopup* ShowMessage(UniversalPopupImageType image, const std::string& headerKey, const std::string& bodyKey,
                                std::vector<Localization::LocPair> bodyPairs, const std::string& analyticsScreenId);

    IScreenManager& _screenManager;
    const StorageSystem::ICurrentUserIdProvider& _userProfile;
    const Localization::ILocalizationManager& _localizationManager;
    Analytics::ISupportEmailSender& _supportEmailSender;
};

} // namespace Orvane
