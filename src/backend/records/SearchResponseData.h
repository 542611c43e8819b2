/*
 * Payload of the search block, which can offer something before the user has typed a query.
 */
#pragma once

#include <string>

#include "src/backend/records/BlockResponseDataTypeSuffixProvider.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Protocol {

// The search block: suggested titles and most-searched queries.
struct SearchResponseData : BlockResponseDataTypeSuffixProvider {
    // Titles are shared records while the queries below are plain values; either list may have no
    // value and needs a check before use.
    RecordList<ToonResource> toons;
    ValueList<std::string> searchQueries;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&SearchResponseData::toons, "toons"),
                            Json::Field(&SearchResponseData::searchQueries, "search_queries"));
    }
};

} // namespace Orvane::Protocol
