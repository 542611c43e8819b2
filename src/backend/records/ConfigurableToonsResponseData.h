/*
 * Holds the titles, filter and content type of a home block. The inherited GetTypeSuffix is left
 * as it is, so the content type does not alter the view id here: a "carousel" block with content
 * type "novel" stays "carousel".
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/BlockResponseDataTypeSuffixProvider.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SettingsFilterData.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Protocol {

// A home block's titles with the filter that selects them.
struct ConfigurableToonsResponseData : BlockResponseDataTypeSuffixProvider {
    // Null when the JSON has no list, and an entry can itself be null.
    RecordList<ToonResource> toons;
    std::shared_ptr<SettingsFilterData> filter;
    std::string contentType;

    // Matches letter case exactly: "audio" gives Audio, while "Audio" gives an empty optional.
    std::optional<ToonTypeSingle> GetToonType() const { return ToonTypeSingleExtensions::FromString(contentType); }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ConfigurableToonsResponseData::toons, "toons"),
                            Json::Field(&ConfigurableToonsResponseData::filter, "filter"),
                            Json::Field(&ConfigurableToonsResponseData::contentType, "content_type"));
    }
};

} // namespace Orvane::Protocol
