#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "src/community/ILoginController.h"

namespace Orvane::Login::Testing {

// Signed in or out as a test sets it; the kinds of unlock and spend that want sign-in are listed.
// Every sign-in prompt is recorded with its callback, which `AcceptLogIn` runs.
class LoginControllerDouble final : public ILoginController {
public:
    struct Prompt {
        std::function<void()> callback;
        std::string openingSource;
        std::string callbackUrl;
    };

    Platform::Event<bool>& OnLoginStatusChanged() override { return _statusChanged; }
    bool IsLoggedIn() const override { return signedIn; }
    bool IsContentUnlockLoginNeed(Protocol::AccessType accessType) const override
    {
        return !signedIn && unlockLoginRequired.count(accessType) != 0;
    }
    bool IsCurrencySpendLoginNeed(Commerce::CurrencyType currencyType) const override
    {
        return !signedIn && spendLoginRequired.count(currencyType) != 0;
    }
    bool IsStorePurchaseLoginNeed() const override { return !signedIn && storeLoginRequired; }
    bool IsBotCreateLoginRequired() const override { return !signedIn && botCreateLoginRequired; }
    void ShowLogInPopup(std::function<void()> hasAcceptedLoginPromptCallback, const std::string& webviewOpeningSource,
                        const std::string& webViewCallbackOnLogin) override
    {
        prompts.push_back({std::move(hasAcceptedLoginPromptCallback), webviewOpeningSource, webViewCallbackOnLogin});
    }
    // Signs in, tells the subscribers and runs the last prompt's callback.
    void AcceptLogIn()
    {
        signedIn = true;
        _statusChanged.Invoke(true);
        if (!prompts.empty() && prompts.back().callback)
            prompts.back().callback();
    }

    bool signedIn = true;
    std::set<Protocol::AccessType> unlockLoginRequired;
    std::set<Commerce::CurrencyType> spendLoginRequired;
    bool storeLoginRequired = false;
    bool botCreateLoginRequired = false;
    std::vector<Prompt> prompts;

private:
    Platform::Event<bool> _statusChanged;
};

} // namespace Orvane::Login::Testing
