#pragma once

#include "src/backend/records/responses/MailerGetSubscriptionsResponse.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// The account's newsletter subscription state; the body is the record itself.
class MailerGetSubscriptionsRequest final : public ClientRequest<MailerGetSubscriptionsResponse> {
public:
    MailerGetSubscriptionsRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
