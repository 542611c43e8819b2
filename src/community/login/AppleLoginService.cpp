/*
 * Fails each login with an already completed task, yet can still put an identity token into the
 * backend's Apple link request.
 */
#include "src/community/login/AppleLoginService.h"

#include "src/backend/requests/catalogue/LoginAppleRequest.h"

#include <stdexcept>

namespace Orvane::Login {

Platform::Task<std::optional<std::string>> AppleLoginService::LoginAsync()
{
    // The error travels inside the task, so callers meet it when they await.
    return Platform::Task<std::optional<std::string>>::FromException(
        std::make_exception_ptr(std::runtime_error(std::string(UnsupportedMessage))));
}

std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>>
AppleLoginService::GetLinkRequest(const std::string& token)
{
    auto request = std::make_unique<Protocol::LoginAppleRequest>();
    request->idToken = token;
    return request;
}

} // namespace Orvane::Login
