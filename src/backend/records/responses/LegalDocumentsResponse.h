/*
 * A named response type whose payload is a ValueList, not a RecordList, of LegalDocumentResource.
 */
#pragma once

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/LegalDocumentResource.h"
#include "src/backend/records/RecordList.h"

namespace Orvane::Protocol {

struct LegalDocumentsResponse : DataResponse<ValueList<LegalDocumentResource>> { };

} // namespace Orvane::Protocol
