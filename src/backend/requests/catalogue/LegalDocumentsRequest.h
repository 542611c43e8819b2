/*
 * Declares a GET request that takes neither ids nor filters, with its answer typed as
 * LegalDocumentsResponse.
 */
#pragma once

#include "src/backend/records/responses/LegalDocumentsResponse.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// The current legal documents.
class LegalDocumentsRequest final : public ClientRequest<LegalDocumentsResponse> {
public:
    LegalDocumentsRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
