/*
 * Asks for the speakers from a fixed path, with the related data to include as its one query
 * parameter.
 */
#include "src/backend/requests/catalogue/ListSpeakersRequest.h"

namespace Orvane::Protocol {

ListSpeakersRequest::ListSpeakersRequest()
{
    _endpoint = "/v2/speakers";
}

UrlParameters ListSpeakersRequest::GetUrlParameters() const
{
    return {
        {"include", SpeakerIncludeFlagsExtensions::ToUrlString(includeFlags)},
    };
}

} // namespace Orvane::Protocol
