/*
 * Declares a POST without arguments: no account id is part of the request, and the answer is read
 * into an EmptyResponse.
 */
#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// Deletes the signed-in account.
class DeleteAccountRequest final : public ClientRequest<EmptyResponse> {
public:
    DeleteAccountRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

} // namespace Orvane::Protocol
