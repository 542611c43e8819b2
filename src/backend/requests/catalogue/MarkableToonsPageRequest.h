/*
 * Gives the favourites and likes lists one set of filters and one query, so that a derived class
 * adds just its response type and its path. The title filter, type filter, include flags and
 * paging are read when GetUrlParameters runs.
 */
#pragma once

#include "src/backend/records/LikesFavoritesIncludeFlags.h"
#include "src/backend/records/MarkableToonResource.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/IPaginationRequest.h"

#include <cstdint>
#include <vector>

namespace Orvane::Protocol {

// The favourites and likes lists share their query; these endpoints call the content-type
// filter "filter[toon_type]".
template <class TResponse>
class MarkableToonsPageRequest : public IPaginationRequest<TResponse, MarkableToonResource> {
public:
    // The title ids to ask about.
    std::vector<std::int32_t> toonIdFilter;
    LikesFavoritesIncludeFlags includeFlags{};
    // Starts at All, where the library and published title requests start at comics.
    ToonTypeFlags typeFilter = ToonTypeFlags::All;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }

    UrlParameters GetUrlParameters() const override
    {
        // The base class depends on TResponse, so its members are found only through "this->".
        return {
            {"filter[toon_id]", this->ToUrlString(toonIdFilter)},
            {"filter[toon_type]", ToonTypeFlagsExtensions::ToUrlString(typeFilter)},
            {"include", LikesFavoritesIncludeFlagsExtensions::ToUrlString(includeFlags)},
            this->PageParameter(),
            this->PerPageParameter(),
        };
    }

protected:
    MarkableToonsPageRequest() = default;
};

} // namespace Orvane::Protocol
