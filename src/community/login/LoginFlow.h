#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "src/backend/identity/LoginMethod.h"

#include <string>

namespace Orvane::Ugmc {
class IUgmcFacade;
class UgmcProfileService;
} // namespace Orvane::Ugmc

namespace Orvane::Login {

class AuthService;
class LoginServiceSelector;
class UserProfile;

// One login, from the provider's window to a linked account with its community profile open,
// and one logout of the linked login.
class LoginFlow {
public:
    enum class LoginResult { WindowClosed = 0, Success = 1, Error = 2 };

    LoginFlow(AuthService& authService, UserProfile& userProfile, LoginServiceSelector& loginServiceSelector,
              Ugmc::IUgmcFacade& ugmcFacade, Ugmc::UgmcProfileService& ugmcProfileService);
    ~LoginFlow();
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;

    // Fails with the provider's, the link request's or the page's exception.
    Platform::Task<LoginResult> Login(LoginMethod method, std::string analyticsScreenId,
                                      std::string webviewOpeningSource);
    // Signs out of the provider, then removes the linked credentials; a provider that throws
    // leaves them.
    void Logout();

    static const char* ResultName(LoginResult result);

private:
    AuthService& _authService;
    UserProfile& _userProfile;
    LoginServiceSelector& _loginServiceSelector;
    Ugmc::IUgmcFacade& _ugmcFacade;
    Ugmc::UgmcProfileService& _ugmcProfileService;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Login
