/*
 * Declares an unpaged GET request: it derives from ClientRequest rather than IPaginationRequest,
 * so its query holds no page parameters.
 */
#pragma once

#include "src/backend/records/SpeakerIncludeFlags.h"
#include "src/backend/records/responses/ListSpeakersResponse.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// The speakers of audio stories.
class ListSpeakersRequest final : public ClientRequest<ListSpeakersResponse> {
public:
    ListSpeakersRequest();

    // Starts with no bit set.
    SpeakerIncludeFlags includeFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
