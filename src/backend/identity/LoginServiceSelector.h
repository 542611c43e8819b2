#pragma once

#include "src/backend/identity/LoginMethod.h"
#include "src/community/ILoginService.h"

#include <string_view>

namespace Orvane::Login {

// The sign-in service of a login method.
class LoginServiceSelector {
public:
    static constexpr std::string_view LogChannel = "LoginServiceSelector";

    LoginServiceSelector(ILoginService* googleLoginService, ILoginService* appleLoginService,
                         ILoginService* facebookController)
        : _googleLoginService(googleLoginService), _appleLoginService(appleLoginService),
          _facebookController(facebookController)
    {
    }

    // Null for Apple (no Apple sign-in on this platform) and, with an error, for unknown values.
    ILoginService* GetLoginService(LoginMethod loginMethod) const;
    bool IsLoginServiceAvailable(LoginMethod loginMethod) const { return GetLoginService(loginMethod) != nullptr; }

private:
    ILoginService* _googleLoginService;
    [[maybe_unused]] ILoginService* _appleLoginService;
    ILoginService* _facebookController;
};

} // namespace Orvane::Login
