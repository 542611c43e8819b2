#pragma once

#include <optional>
#include <set>

#include "src/core/json/JsonField.h"

namespace Orvane::Commerce {

// The titles whose next episodes the account unlocks with coins without asking.
struct AutoUnlockData {
    std::optional<std::set<int>> autoUnlockEnabledToonIds;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AutoUnlockData::autoUnlockEnabledToonIds, "autoUnlockEnabledToonIds"));
    }
};

} // namespace Orvane::Commerce
