#pragma once

#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/SearchResponse.h"
#include "src/backend/requests/IPaginationRequest.h"

#include <string>

namespace Orvane::Protocol {

// A page of titles matching a search text; an empty text sends no query pair.
class SearchRequest final : public IPaginationRequest<SearchResponse, ToonResource> {
public:
    explicit SearchRequest(std::string searchQuery);

    std::string searchQuery;
    ToonIncludeFlags includeFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
