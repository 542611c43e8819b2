#pragma once

#include "src/backend/records/responses/ListFavoritesResponse.h"
#include "src/backend/requests/catalogue/MarkableToonsPageRequest.h"

namespace Orvane::Protocol {

// A page of the account's favourite titles, or of the given titles' marks.
class ListFavoritesRequest final : public MarkableToonsPageRequest<ListFavoritesResponse> {
public:
    ListFavoritesRequest();
};

} // namespace Orvane::Protocol
