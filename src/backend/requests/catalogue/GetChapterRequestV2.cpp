/*
 * Puts both ids in the path at construction, while `includeTextMesh` is read only when the
 * parameters are built, so it can change until then.
 */
#include "src/backend/requests/catalogue/GetChapterRequestV2.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetChapterRequestV2::GetChapterRequestV2(std::int32_t toonId, std::int32_t episodeId)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}/chapter", {toonId, episodeId});
}

UrlParameters GetChapterRequestV2::GetUrlParameters() const
{
    return {
        {"includeTextMesh", includeTextMesh ? "1" : "0"},
    };
}

} // namespace Orvane::Protocol
