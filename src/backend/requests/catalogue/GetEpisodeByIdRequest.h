/*
 * Declares the GET for a single episode: the ids go in at construction, and the public flags may
 * be set until the parameters are read.
 */
#pragma once

#include "src/backend/records/EpisodeFieldsFlags.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/records/responses/GetEpisodeByIdResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// One episode of a title.
class GetEpisodeByIdRequest final : public ClientRequest<GetEpisodeByIdResponse> {
public:
    // Both ids are plain 32-bit integers, so swapped arguments compile and address a different
    // episode.
    GetEpisodeByIdRequest(std::int32_t toon, std::int32_t episode);

    EpisodeIncludeFlags includeFlags{};
    EpisodeFieldsFlags fieldsFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
