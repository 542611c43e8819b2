/*
 * Declares a GET for one transaction, which the caller names by setting `transactionId` before
 * sending, since the constructor takes no arguments and the query is built from the field.
 */
#pragma once

#include "src/backend/records/responses/CheckPvsStatusResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol::Pvs {

// Whether a store transaction has been validated.
class CheckPvsStatusRequest final : public ClientRequest<CheckPvsStatusResponse> {
public:
    CheckPvsStatusRequest();

    std::string transactionId;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol::Pvs
