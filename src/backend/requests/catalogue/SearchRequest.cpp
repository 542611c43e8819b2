/*
 * Builds a paged title search whose include flags and page pairs are read when the parameters are
 * requested.
 */
#include "src/backend/requests/catalogue/SearchRequest.h"

#include <utility>

namespace Orvane::Protocol {

SearchRequest::SearchRequest(std::string searchQuery)
{
    _endpoint = "/v2/toons/search";
    // The parameter hides the field of the same name, so this-> is needed.
    this->searchQuery = std::move(searchQuery);
}

UrlParameters SearchRequest::GetUrlParameters() const
{
    return {
        {"searchQuery", searchQuery},
        {"include", ToonIncludeFlagsExtensions::ToUrlString(includeFlags)},
        PageParameter(),
        PerPageParameter(),
    };
}

} // namespace Orvane::Protocol
