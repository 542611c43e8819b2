/*
 * Plain data whose starting values sit beside the fields, with JsonFields tying each field to its
 * JSON key; a key absent from the JSON leaves that starting value in place.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>

namespace Orvane {

// Start-up tries of the ad SDK.
struct AdManagerConfig final : public Config::ConfigRecord<AdManagerConfig> {
    std::int32_t initRetriesCount = 3;
    float retryCooldownSeconds = 3.0f;
    // The three emergency switches are independent and start off, so each takes effect only when
    // the JSON turns it on.
    bool androidEmergencyCloseOnPauseEnabled = false;
    bool iOsEmergencyCloseOnPauseEnabled = false;
    bool iOsEmergencyCommonCloseEnabled = false;

    // A new field needs an entry here, or the mapper never fills it.
    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&AdManagerConfig::initRetriesCount, "initRetriesCount"),
            Json::Field(&AdManagerConfig::retryCooldownSeconds, "retryCooldownSeconds"),
            Json::Field(&AdManagerConfig::androidEmergencyCloseOnPauseEnabled, "androidEmergencyCloseOnPauseEnabled"),
            Json::Field(&AdManagerConfig::iOsEmergencyCloseOnPauseEnabled, "iOsEmergencyCloseOnPauseEnabled"),
            Json::Field(&AdManagerConfig::iOsEmergencyCommonCloseEnabled, "iOsEmergencyCommonCloseEnabled"));
    }
};

} // namespace Orvane
