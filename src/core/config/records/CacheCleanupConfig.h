#pragma once

#include "src/core/config/ConfigBase.h"

namespace Orvane::Config {

// Age and size limits of the HTTP response cache, trimmed once per app load.
struct CacheCleanupConfig final : public Config::ConfigRecord<CacheCleanupConfig> {
    bool isEnabled = false;
    float expirationDurationDays = 0.0f;
    float maxSizeMegabytes = 0.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&CacheCleanupConfig::isEnabled, "isEnabled"),
            Json::Field(&CacheCleanupConfig::expirationDurationDays, "expirationDurationDays"),
            Json::Field(&CacheCleanupConfig::maxSizeMegabytes, "maxSizeMegabytes"));
    }
};

} // namespace Orvane::Config
