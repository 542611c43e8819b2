/*
 * Carries the genres, tags, order and size limit that describe a selection of titles.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The catalogue filter a home block stands for.
struct SettingsFilterData {
    // No value means the member was absent, which is different from an empty list of genres.
    ValueList<int> genres;
    ValueList<int> tags;
    std::string orderBy;
    // Absent means no limit was given, which a plain 0 could not express.
    std::optional<int> limit;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&SettingsFilterData::genres, "genres"), Json::Field(&SettingsFilterData::tags, "tags"),
            Json::Field(&SettingsFilterData::orderBy, "order_by"), Json::Field(&SettingsFilterData::limit, "limit"));
    }
};

} // namespace Orvane::Protocol
