/*
 * Asks a fixed path for the localization file and writes `timestamp` as decimal text, so 1500 goes
 * out as "1500".
 */
#include "src/backend/requests/catalogue/GetLocalizationRequest.h"

#include <string>

namespace Orvane::Protocol {

GetLocalizationRequest::GetLocalizationRequest()
{
    _endpoint = "/v1/system/localization-file";
}

UrlParameters GetLocalizationRequest::GetUrlParameters() const
{
    return {
        {"timestamp", std::to_string(timestamp)},
    };
}

} // namespace Orvane::Protocol
