#pragma once

#include "src/backend/records/LegalConsentResponseData.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// Which legal documents the account still has to accept; the body is the record itself.
class GetLegalDocumentsConsentStatusRequest final : public ClientRequest<LegalConsentResponseData> {
public:
    GetLegalDocumentsConsentStatusRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
