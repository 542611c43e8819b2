/*
 * Plain tuning values with defaults that hold wherever the JSON leaves a key out.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>

namespace Orvane::Analytics {

// Steps of the accumulated episode events sent to attribution.
struct AppsFlyerEventsConfig final : public Config::ConfigRecord<AppsFlyerEventsConfig> {
    // Starts and completions have separate steps, both 5 by default, so one can be tuned without
    // moving the other.
    std::int32_t episodeStartedAccumulatedStepSize = 5;
    std::int32_t episodeCompletedAccumulatedStepSize = 5;
    // Keep the scale of the default: 80 would be a hundred times 0.8.
    float episodeCompletedThreshold = 0.8f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&AppsFlyerEventsConfig::episodeStartedAccumulatedStepSize, "episodeStartedAccumulatedStepSize"),
            Json::Field(&AppsFlyerEventsConfig::episodeCompletedAccumulatedStepSize,
                        "episodeCompletedAccumulatedStepSize"),
            Json::Field(&AppsFlyerEventsConfig::episodeCompletedThreshold, "episodeCompletedThreshold"));
    }
};

} // namespace Orvane::Analytics
