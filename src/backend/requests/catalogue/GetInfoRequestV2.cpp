/*
 * Sets a fixed account path, which holds no account id, and sends `includeFlags` as the `include`
 * parameter.
 */
#include "src/backend/requests/catalogue/GetInfoRequestV2.h"

namespace Orvane::Protocol {

GetInfoRequestV2::GetInfoRequestV2()
{
    _endpoint = "/v2/account/info";
}

UrlParameters GetInfoRequestV2::GetUrlParameters() const
{
    return {
        {"include", AccountIncludeFlagsExtensions::ToUrlString(includeFlags)},
    };
}

} // namespace Orvane::Protocol
