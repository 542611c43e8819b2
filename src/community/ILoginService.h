#pragma once

#include "src/backend/records/responses/LoginResponse.h"
#include "platform/runtime/Task.h"
#include "src/backend/requests/ClientRequest.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvane::Login {

// A sign-in provider's service (Google, Facebook).
class ILoginService {
public:
    virtual ~ILoginService() = default;

    // The provider's token; none or empty when the user closed the provider's window. Fails with
    // LoginServiceException for a failure the provider reports.
    virtual Platform::Task<std::optional<std::string>> LoginAsync() = 0;

    // Signs the user out of the provider's SDK; may throw when the SDK was never set up.
    virtual void LogOut() = 0;
    // The content back end's login request for the provider's token.
    virtual std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>>
    GetLinkRequest(const std::string& token) = 0;
};

} // namespace Orvane::Login
