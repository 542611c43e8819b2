/*
 * Resolves a login method to one of the service pointers the selector was given. A value outside
 * the enumeration, such as 3, falls past the switch and is logged.
 */
#include "src/backend/identity/LoginServiceSelector.h"

#include "src/core/logging/Vessik.h"

#include <string>

namespace Orvane::Login {

ILoginService* LoginServiceSelector::GetLoginService(LoginMethod loginMethod) const
{
    switch (loginMethod) {
    case LoginMethod::Google:
        return _googleLoginService;
    case LoginMethod::Apple:
        return nullptr;
    case LoginMethod::Facebook:
        return _facebookController;
    }
    Vessik::LogError("Unknown login method " + std::to_string(static_cast<int>(loginMethod)), LogChannel);
    return nullptr;
}

} // namespace Orvane::Login
