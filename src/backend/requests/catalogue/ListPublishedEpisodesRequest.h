/*
 * Declares the paged episode list of a single title, which is fixed by the constructor; the same
 * object can serve several pages, since nothing in the path depends on the page.
 */
#pragma once

#include "src/backend/records/EpisodeFieldsFlags.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/responses/ListPublishedEpisodesResponse.h"
#include "src/backend/requests/IPaginationRequest.h"

#include <cstdint>
#include <vector>

namespace Orvane::Protocol {

// A page of a title's published episodes.
class ListPublishedEpisodesRequest final : public IPaginationRequest<ListPublishedEpisodesResponse, EpisodeResource> {
public:
    explicit ListPublishedEpisodesRequest(std::int32_t toon);

    // Episode ids, not title ids; the title is already part of the path.
    std::vector<std::int32_t> idFilter;
    EpisodeIncludeFlags includeFlags{};
    EpisodeFieldsFlags fieldsFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
