/*
 * Holds two optional sets of episode numbers, with the field table that ties each member to its
 * JSON key.
 */
#pragma once

#include <optional>
#include <set>

#include "src/core/json/JsonField.h"

namespace Orvane::StorageSystem {

// Episodes the account started and completed, for the attribution events.
struct UserProgressStorageData {
    // No set at all and an empty set are different values here.
    std::optional<std::set<int>> episodeStartedAccumulated;
    std::optional<std::set<int>> episodeCompletedAccumulated;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&UserProgressStorageData::episodeStartedAccumulated, "episodeStartedAccumulated"),
            Json::Field(&UserProgressStorageData::episodeCompletedAccumulated, "episodeCompletedAccumulated"));
    }
};

} // namespace Orvane::StorageSystem
