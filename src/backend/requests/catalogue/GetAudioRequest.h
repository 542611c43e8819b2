#pragma once

#include "src/backend/records/responses/GetAudioResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// The audio files of an audio episode.
class GetAudioRequest final : public ClientRequest<GetAudioResponse> {
public:
    GetAudioRequest(std::int32_t toon, std::int32_t episode);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
