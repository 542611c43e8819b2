/*
 * Points the newsletter state request at its fixed path under "/v1/mailer".
 */
#include "src/backend/requests/catalogue/MailerGetSubscriptionsRequest.h"

namespace Orvane::Protocol {

MailerGetSubscriptionsRequest::MailerGetSubscriptionsRequest()
{
    _endpoint = "/v1/mailer/account/subscriptions";
}

} // namespace Orvane::Protocol
