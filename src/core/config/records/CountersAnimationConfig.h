/*
 * Six plain numbers filled from JSON by key, with no checks or links between them in the record
 * itself.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>

namespace Orvane {

// Timing of the coin counters and their flying trails.
struct CountersAnimationConfig final : public Config::ConfigRecord<CountersAnimationConfig> {
    // This and the fields below start at zero, so a record without JSON values describes no trails
    // and no durations; usable timing has to come from the config.
    float walletPlateAnimationDurationSecs = 0.0f;
    float flyingAnimationFadeOutTime = 0.0f;
    // A whole number, unlike its neighbours, because it counts items.
    std::int32_t maxFlyingItems = 0;
    float flyingDuration = 0.0f;
    float flyingFadeOutDelay = 0.0f;
    float timeBetweenFlyersSpawn = 0.0f;

    // Each key repeats its member name, so renaming a member alone leaves existing JSON readable.
    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&CountersAnimationConfig::walletPlateAnimationDurationSecs, "walletPlateAnimationDurationSecs"),
            Json::Field(&CountersAnimationConfig::flyingAnimationFadeOutTime, "flyingAnimationFadeOutTime"),
            Json::Field(&CountersAnimationConfig::maxFlyingItems, "maxFlyingItems"),
            Json::Field(&CountersAnimationConfig::flyingDuration, "flyingDuration"),
            Json::Field(&CountersAnimationConfig::flyingFadeOutDelay, "flyingFadeOutDelay"),
            Json::Field(&CountersAnimationConfig::timeBetweenFlyersSpawn, "timeBetweenFlyersSpawn"));
    }
};

} // namespace Orvane
