#pragma once

#include <map>
#include <optional>

#include "src/core/json/JsonField.h"

namespace Orvane::StorageSystem {

// The episode read last, by series id.
struct EpisodesReadingSaveData {
    std::optional<std::map<int, int>> episodesIdByToonId;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&EpisodesReadingSaveData::episodesIdByToonId, "episodesIdByToonId"));
    }
};

} // namespace Orvane::StorageSystem
