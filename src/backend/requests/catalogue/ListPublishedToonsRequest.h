/*
 * Declares the paged title list. The caller sets the public fields, and GetUrlParameters reads
 * them when the query is built, so one object can be adjusted and queried again.
 */
#pragma once

#include "src/backend/records/ToonFieldsFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/ListPublishedToonsResponse.h"
#include "src/backend/requests/IPaginationRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Protocol {

// A filtered, sorted page of published titles.
class ListPublishedToonsRequest final : public IPaginationRequest<ListPublishedToonsResponse, ToonResource> {
public:
    ListPublishedToonsRequest();

    std::vector<std::int32_t> idFilter;
    // These keys are text, unlike the numeric title and tag ids around them.
    std::vector<std::string> semanticIdFilter;
    std::vector<std::string> storyGroupIdFilter;
    std::vector<std::string> slugFilter;
    std::vector<std::int32_t> tagsIdFilter;
    // Starts at comics, so a caller that wants other types has to set it.
    ToonTypeFlags typeFilter = ToonTypeFlags::Comic;
    ToonIncludeFlags includeFlags{};
    ToonFieldsFlags fieldsFlags{};
    // A key of SortingValues, "-" first for descending order.
    std::string sort;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
