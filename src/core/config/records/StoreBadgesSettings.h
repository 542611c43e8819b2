/*
 * Defines the store badges as a JSON list, each entry combining a template type with its label and
 * colours. The template type is an enum whose names are registered at the end, outside the
 * namespace.
 */
#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/NamedEnumConverter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Store {

// The values run from 0 without gaps, in the same order as the names registered below; a new type
// needs its name added there at the same place.
enum class StoreBadgeType : std::int32_t { Common = 0, Sale = 1, Discount = 2 };

// One badge: its template, label key and colours.
struct StoreBadge {
    std::string id{};
    StoreBadgeType templateType = StoreBadgeType::Common;
    std::string labelText{};
    std::string labelColor{};
    std::string backgroundColor{};

    static constexpr auto JsonFields()
    {
        // The JSON key for templateType is "prefabType", unlike the other fields, whose keys match
        // their members. Renaming the key to match would leave configs that use the old one
        // unread.
        return Json::Fields(Json::Field(&StoreBadge::id, "id"), Json::Field(&StoreBadge::templateType, "prefabType"),
                            Json::Field(&StoreBadge::labelText, "labelText"),
                            Json::Field(&StoreBadge::labelColor, "labelColor"),
                            Json::Field(&StoreBadge::backgroundColor, "backgroundColor"));
    }
};

// The badges store items can carry.
struct StoreBadgesSettings final : public Config::ConfigRecord<StoreBadgesSettings> {
    std::vector<StoreBadge> badges{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&StoreBadgesSettings::badges, "badges"));
    }
};

} // namespace Orvane::Store

ORVANE_NAMED_ENUM(Orvane::Store::StoreBadgeType, "Common", "Sale", "Discount");
