/*
 * Declares a POST that names the subscription in its path alone, with no query pairs, and reads
 * the answer into a ClaimDailyCoinsResponse.
 */
#pragma once

#include "src/backend/records/responses/ClaimDailyCoinsResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Claims a subscription's daily coins.
class ClaimDailyCoinsRequest final : public ClientRequest<ClaimDailyCoinsResponse> {
public:
    explicit ClaimDailyCoinsRequest(std::int32_t subscription);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

} // namespace Orvane::Protocol
