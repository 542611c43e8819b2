#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>
#include <vector>

namespace Orvane::Protocol {

// Tells the back end that the signed-in account accepts the current legal documents. The
// accepted types are kept but not sent: the endpoint consents for the account as a whole.
class PostLegalDocumentConsentRequest final : public ClientRequest<EmptyResponse> {
public:
    explicit PostLegalDocumentConsentRequest(std::vector<std::string> docType);

    std::vector<std::string> type;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    // Any 2xx answer is a success, also one that is not JSON.
    EmptyResponse DeserializeResponse(const std::string& text) const override;
};

} // namespace Orvane::Protocol
