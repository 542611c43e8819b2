/*
 * Sets a fixed path and adds no id or parameter to it.
 */
#include "src/backend/requests/catalogue/GetLegalDocumentsConsentStatusRequest.h"

namespace Orvane::Protocol {

GetLegalDocumentsConsentStatusRequest::GetLegalDocumentsConsentStatusRequest()
{
    _endpoint = "/v2/legal-documents/consent";
}

} // namespace Orvane::Protocol
