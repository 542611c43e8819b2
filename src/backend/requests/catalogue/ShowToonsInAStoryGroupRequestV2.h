#pragma once

#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/ShowToonsInAStoryGroupResponseV2.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// The titles of one story group. The group id comes from the server and is written as one path
// segment.
class ShowToonsInAStoryGroupRequestV2 final : public ClientRequest<ShowToonsInAStoryGroupResponseV2> {
public:
    explicit ShowToonsInAStoryGroupRequestV2(std::string storyGroupId);

    ToonTypeFlags typeFilter = ToonTypeFlags::Comic;
    ToonIncludeFlags includeFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
