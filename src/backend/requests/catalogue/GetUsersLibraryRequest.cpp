/*
 * Turns the fields of a library request into its query. GetUrlParameters lists the plain filters
 * first, then adds the key chosen by LibraryParameter, and ends with the two paging parameters.
 * The fields are read at that moment, so changes made after the call don't reach the list it
 * returned.
 */
#include "src/backend/requests/catalogue/GetUsersLibraryRequest.h"

#include "src/core/logging/Vessik.h"

namespace Orvane::Protocol {

GetUsersLibraryRequest::GetUsersLibraryRequest()
{
    _endpoint = "/v2/library";
}

UrlParameters GetUsersLibraryRequest::GetUrlParameters() const
{
    UrlParameters parameters{
        {"filter[id]", ToUrlString(idFilter)},
        {"filter[semantic_id]", ToUrlString(semanticIdFilter)},
        {"filter[slug]", ToUrlString(slugFilter)},
        {"filter[tag_id]", ToUrlString(tagsIdFilter)},
        {"filter[type]", ToonTypeFlagsExtensions::ToUrlString(typeFilter)},
        {"sort", sort},
        {"include", GetUsersLibraryIncludeFlagsExtensions::ToUrlString(include)},
    };
    // An unknown filter yields no parameter; the request is then still built, just without a
    // library key.
    if (std::optional<UrlParameter> library = LibraryParameter())
        parameters.push_back(std::move(*library));
    parameters.push_back(PageParameter());
    parameters.push_back(PerPageParameter());
    return parameters;
}

std::optional<UrlParameter> GetUsersLibraryRequest::LibraryParameter() const
{
    // There is no default case, so a compiler can warn when a new LibraryFilter value isn't
    // handled; a value that matches no case falls out to the error line below.
    switch (libraryFilter) {
    case LibraryFilter::Expiring:
        return UrlParameter{"filter[expiring]", "1"};
    case LibraryFilter::Favorites:
        return UrlParameter{"filter[favorites]", "1"};
    case LibraryFilter::Viewed:
        return UrlParameter{"filter[viewed]", "1"};
    }
    Logging::Vessik::LogError("Unknown LibraryFilter: " + std::to_string(static_cast<std::int32_t>(libraryFilter)),
                              LogChannel);
    return std::nullopt;
}

} // namespace Orvane::Protocol
