/*
 * Points the legal documents request at its fixed path.
 */
#include "src/backend/requests/catalogue/LegalDocumentsRequest.h"

namespace Orvane::Protocol {

LegalDocumentsRequest::LegalDocumentsRequest()
{
    _endpoint = "/v2/legal-documents";
}

} // namespace Orvane::Protocol
