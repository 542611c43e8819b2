#pragma once

#include "src/core/json/JsonField.h"
#include "src/core/util/DateTime.h"

#include <set>
#include <string>

namespace Orvane::Engagement {

// The rate-us prompt's state in the storage file, shared by every account of the device.
struct RateUsSaveData {
    // The user rated or chose to send feedback: the prompt never returns.
    bool isRateUsFlowCompleted = false;
    // UTC; the minimum until the first prompt.
    DateTime lastRateUsShowTime = DateTime::MinValue();
    // Semantic ids of the episodes finished in the reader.
    std::set<std::string> completedEpisodes;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&RateUsSaveData::isRateUsFlowCompleted, "isRateUsFlowCompleted"),
                            Json::Field(&RateUsSaveData::lastRateUsShowTime, "lastRateUsShowTime"),
                            Json::Field(&RateUsSaveData::completedEpisodes, "completedEpisodes"));
    }
};

} // namespace Orvane::Engagement
