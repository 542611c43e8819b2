#pragma once

#include "src/backend/records/responses/LoginResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// Restores an account from a subscription purchase. The restore token is the plain-text body.
class RestoreUserRequest final : public ClientRequest<LoginResponse> {
public:
    explicit RestoreUserRequest(std::string token);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

} // namespace Orvane::Protocol
