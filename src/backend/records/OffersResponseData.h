/*
 * Payload of a block that shows offers, together with the record for a single offer; the list
 * keeps its offers by value.
 */
#pragma once

#include <string>

#include "src/backend/records/BlockResponseDataTypeSuffixProvider.h"
#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// One offer of an offers block.
struct OfferResource {
    std::string title;
    std::string description;
    std::string url;
    // A missing text member leaves an empty string, so test for emptiness before using this or
    // `url` as a target.
    std::string screenId;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&OfferResource::title, "title"), Json::Field(&OfferResource::description, "description"),
            Json::Field(&OfferResource::url, "url"), Json::Field(&OfferResource::screenId, "screen_id"));
    }
};

struct OffersResponseData : BlockResponseDataTypeSuffixProvider {
    // Has no value when the member is missing, so check it before iterating.
    ValueList<OfferResource> offers;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&OffersResponseData::offers, "offers")); }
};

} // namespace Orvane::Protocol
