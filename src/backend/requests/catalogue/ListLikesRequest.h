#pragma once

#include "src/backend/records/responses/ListLikesResponse.h"
#include "src/backend/requests/catalogue/MarkableToonsPageRequest.h"

namespace Orvane::Protocol {

// A page of the account's liked titles, or of the given titles' marks.
class ListLikesRequest final : public MarkableToonsPageRequest<ListLikesResponse> {
public:
    ListLikesRequest();
};

} // namespace Orvane::Protocol
