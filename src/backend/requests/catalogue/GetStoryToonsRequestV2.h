/*
 * Declares the GET for a title's story group: the constructor fixes the title, and three public
 * flag sets shape the query.
 */
#pragma once

#include "src/backend/records/ToonFieldsFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/GetStoryToonsResponseV2.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// The titles that share a title's story group.
class GetStoryToonsRequestV2 final : public ClientRequest<GetStoryToonsResponseV2> {
public:
    // Being explicit, it keeps a bare integer from converting silently into a request.
    explicit GetStoryToonsRequestV2(std::int32_t toonId);

    // Unlike the two flag sets below, this one starts with a flag set, so an untouched request
    // filters for comics.
    ToonTypeFlags typeFilter = ToonTypeFlags::Comic;
    ToonIncludeFlags includeFlags{};
    ToonFieldsFlags fieldsFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
