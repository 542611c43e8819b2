/*
 * Keeps the accepted types by moving them into the request, posts to a fixed path, and answers
 * with an empty record.
 */
#include "src/backend/requests/catalogue/PostLegalDocumentConsentRequest.h"

#include <utility>

namespace Orvane::Protocol {

PostLegalDocumentConsentRequest::PostLegalDocumentConsentRequest(std::vector<std::string> docType)
    : type(std::move(docType))
{
    _endpoint = "/v2/legal-documents/consent";
}

EmptyResponse PostLegalDocumentConsentRequest::DeserializeResponse(const std::string&) const
{
    // The body is never parsed, so its content can't make this step fail.
    return EmptyResponse{};
}

} // namespace Orvane::Protocol
