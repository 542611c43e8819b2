/*
 * Holds the switch, episode count and repeat delay that govern the rate-us prompt, with defaults
 * for a config that leaves them out.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>

namespace Orvane {

// When the rate-us prompt is offered.
struct RateUsConfig final : public Config::ConfigRecord<RateUsConfig> {
    bool isEnabled = true;
    std::int32_t finishedEpisodesCount = 2;
    // Days as a float, so 0.5 would be twelve hours.
    float repeatDelayDays = 3.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&RateUsConfig::isEnabled, "isEnabled"),
            Json::Field(&RateUsConfig::finishedEpisodesCount, "finishedEpisodesCount"),
            Json::Field(&RateUsConfig::repeatDelayDays, "repeatDelayDays"));
    }
};

} // namespace Orvane
