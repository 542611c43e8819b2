/*
 * Builds the account creation call, with the id sent as the `ghost_id` query pair.
 */
#include "src/backend/requests/catalogue/CreateGhostRequestV2.h"

#include <utility>

namespace Orvane::Protocol {

CreateGhostRequestV2::CreateGhostRequestV2(std::string ghostId)
{
    _endpoint = "/v2/account/mobile/create-ghost";
    _responseHasCredentials = true;
    // `this->` is needed because the parameter hides the member of the same name.
    this->ghostId = std::move(ghostId);
}

UrlParameters CreateGhostRequestV2::GetUrlParameters() const
{
    return {
        {"ghost_id", ghostId},
    };
}

} // namespace Orvane::Protocol
