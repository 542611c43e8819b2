/*
 * Sends the address held in email, as it stands when the query is built, to the newsletter path.
 */
#include "src/backend/requests/catalogue/MailerSubscribeRequest.h"

namespace Orvane::Protocol {

MailerSubscribeRequest::MailerSubscribeRequest()
{
    _endpoint = "/v1/mailer/account/subscribe";
}

UrlParameters MailerSubscribeRequest::GetUrlParameters() const
{
    return {
        {"email", email},
    };
}

} // namespace Orvane::Protocol
