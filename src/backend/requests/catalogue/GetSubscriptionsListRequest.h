/*
 * Declares a GET request without parameters, whose answer is typed as
 * GetSubscriptionsListResponse; constructing it is all the setup it has here.
 */
#pragma once

#include "src/backend/records/responses/GetSubscriptionsListResponse.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// The account's subscriptions.
class GetSubscriptionsListRequest final : public ClientRequest<GetSubscriptionsListResponse> {
public:
    GetSubscriptionsListRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
