#pragma once

#include "src/backend/records/AccessType.h"
#include "src/backend/records/UnlockResponseData.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>
#include <string_view>

namespace Orvane::Protocol {

// Unlocks one episode with coins, the daily pass or the ad pass; the body is the record itself.
// The ids and the unlock method travel both in the path and in the query.
class UnlockAnEpisodeRequest final : public ClientRequest<UnlockResponseData> {
public:
    // Throws std::invalid_argument for an access type outside the enumeration.
    UnlockAnEpisodeRequest(std::int32_t toonId, std::int32_t episodeId, AccessType accessType);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;

private:
    // Empty for a value outside the enumeration.
    static std::string_view GetStringAccessType(AccessType accessType);

    std::int32_t _episodeId;
    std::int32_t _toonId;
    AccessType _accessType;
};

} // namespace Orvane::Protocol
