/*
 * Asks a fixed billing path for store products and passes `productId` unchanged as `product_id`.
 */
#include "src/backend/requests/catalogue/GetSkuListRequest.h"

namespace Orvane::Protocol {

GetSkuListRequest::GetSkuListRequest()
{
    _endpoint = "/v1/billing/skus";
}

UrlParameters GetSkuListRequest::GetUrlParameters() const
{
    return {
        {"product_id", productId},
    };
}

} // namespace Orvane::Protocol
