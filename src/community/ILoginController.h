#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Event.h"
#include "src/backend/records/AccessType.h"
#include "src/commerce/CurrencyType.h"

namespace Orvane::Login {

// Signing in as the unlocks and the wallet ask for it.
class ILoginController {
public:
    virtual ~ILoginController() = default;

    // Raised with the new state when the user signs in or out.
    virtual Platform::Event<bool>& OnLoginStatusChanged() = 0;
    // A linked (social) login is in place.
    virtual bool IsLoggedIn() const = 0;
    // Whether the login configuration wants a signed-in user before this kind of unlock.
    virtual bool IsContentUnlockLoginNeed(Protocol::AccessType accessType) const = 0;
    virtual bool IsCurrencySpendLoginNeed(Commerce::CurrencyType currencyType) const = 0;
    virtual bool IsStorePurchaseLoginNeed() const = 0;
    // Not signed in while the login configuration wants a sign-in before bot creation.
    virtual bool IsBotCreateLoginRequired() const = 0;
    // The sign-in prompt; `hasAcceptedLoginPromptCallback` runs after a successful sign-in.
    virtual void ShowLogInPopup(std::function<void()> hasAcceptedLoginPromptCallback,
                                const std::string& webviewOpeningSource, const std::string& webViewCallbackOnLogin) = 0;
};

} // namespace Orvane::Login
