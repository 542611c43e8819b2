#pragma once

#include "src/backend/records/LibraryToonResource.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/GetUsersLibraryResponse.h"
#include "src/backend/requests/IPaginationRequest.h"
#include "src/backend/requests/catalogue/GetUsersLibraryIncludeFlags.h"
#include "src/backend/requests/catalogue/LibraryFilter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Protocol {

// A page of the personal library: expiring, favourite or opened titles.
class GetUsersLibraryRequest final : public IPaginationRequest<GetUsersLibraryResponse, LibraryToonResource> {
public:
    GetUsersLibraryRequest();

    std::vector<std::int32_t> idFilter;
    std::vector<std::int32_t> semanticIdFilter;
    std::vector<std::int32_t> slugFilter;
    std::vector<std::int32_t> tagsIdFilter;
    ToonTypeFlags typeFilter = ToonTypeFlags::Comic;
    LibraryFilter libraryFilter = LibraryFilter::Expiring;
    // A key of SortingValues, "-" first for descending order.
    std::string sort;
    GetUsersLibraryIncludeFlags include{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;

private:
    // Exactly one library key, always "1"; none (and an error line) for an unknown filter.
    std::optional<UrlParameter> LibraryParameter() const;
};

} // namespace Orvane::Protocol
