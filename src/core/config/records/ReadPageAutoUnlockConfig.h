/*
 * Holds two reading-progress thresholds, one for each direction, and ties them to their JSON keys.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

namespace Orvane {

// Reading progress at which the neighbouring episodes are unlocked silently.
struct ReadPageAutoUnlockConfig final : public Config::ConfigRecord<ReadPageAutoUnlockConfig> {
    // Progress is a fraction here, not a percentage: 0.8 means 80 percent, so a config must not
    // write 80.
    float nextEpisodeUnlockThreshold = 0.8f;
    float prevEpisodeUnlockThreshold = 0.3f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&ReadPageAutoUnlockConfig::nextEpisodeUnlockThreshold, "nextEpisodeUnlockThreshold"),
            Json::Field(&ReadPageAutoUnlockConfig::prevEpisodeUnlockThreshold, "prevEpisodeUnlockThreshold"));
    }
};

} // namespace Orvane
