/*
 * Declares a POST request whose input is a public field: the constructor takes no address, so the
 * caller fills in email before sending.
 */
#pragma once

#include "src/backend/records/responses/MailerSubscribeResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// Subscribes an e-mail address to the newsletter.
class MailerSubscribeRequest final : public ClientRequest<MailerSubscribeResponse> {
public:
    MailerSubscribeRequest();

    std::string email;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
