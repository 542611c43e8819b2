/*
 * Declares the paged tag list, whose filters are public fields the caller fills before the query
 * is built.
 */
#pragma once

#include "src/backend/records/TagResource.h"
#include "src/backend/records/responses/ListAllTagsResponse.h"
#include "src/backend/requests/IPaginationRequest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Protocol {

// A page of the tag catalogue.
class ListAllTagsRequest final : public IPaginationRequest<ListAllTagsResponse, TagResource> {
public:
    ListAllTagsRequest();

    std::vector<std::int32_t> idFilter;
    // Holds type names as text; GenreType and GenericType below are ready values, which need an
    // explicit std::string conversion when added.
    std::vector<std::string> typeFilter;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;

    static constexpr std::string_view GenreType = "genre";
    static constexpr std::string_view GenericType = "generic";
};

} // namespace Orvane::Protocol
