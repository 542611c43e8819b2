/*
 * Asks a fixed path for home blocks, with the whole `slugs` list turned into one URL parameter.
 */
#include "src/backend/requests/catalogue/GetBlocksRequest.h"

namespace Orvane::Protocol {

GetBlocksRequest::GetBlocksRequest()
{
    _endpoint = "/v1/blocks";
}

UrlParameters GetBlocksRequest::GetUrlParameters() const
{
    return {
        {"slugs", ToUrlString(slugs)},
    };
}

} // namespace Orvane::Protocol
