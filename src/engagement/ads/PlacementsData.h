#pragma once

#include "src/core/json/JsonField.h"
#include "src/core/util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engagement {

// The views of one placement, counted on the UTC day of the last one.
struct PlacementData {
    std::string placementId{};
    std::int32_t viewsCount = 0;
    // Server time (UTC) of the last rewarded view.
    DateTime lastView = DateTime::MinValue();

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PlacementData::placementId, "placementId"),
                            Json::Field(&PlacementData::viewsCount, "viewsCount"),
                            Json::Field(&PlacementData::lastView, "lastView"));
    }
};

// Per-account views of every placement.
struct PlacementsData {
    std::optional<std::vector<PlacementData>> placements;

    // Appends a fresh entry when there is none; earlier pointers into the list may move then.
    PlacementData& GetOrNew(std::string_view placementId);

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&PlacementsData::placements, "placements")); }
};

} // namespace Orvane::Engagement
