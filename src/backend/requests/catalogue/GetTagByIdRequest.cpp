/*
 * Builds the path of a single tag, so id 7 asks for "/v1/tags/7".
 */
#include "src/backend/requests/catalogue/GetTagByIdRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetTagByIdRequest::GetTagByIdRequest(std::int32_t tag)
{
    _endpoint = RequestPath::Format("/v1/tags/{0}", {tag});
}

} // namespace Orvane::Protocol
