#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>

namespace Orvane::Bank {

// The bank's start-up tries and the emergency release of a held purchase.
struct BankControllerConfig final : public Config::ConfigRecord<BankControllerConfig> {
    std::int32_t initRetriesCount = 3;
    float retryCooldownSeconds = 3.0f;
    float emergencyUnlockSeconds = 30.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&BankControllerConfig::initRetriesCount, "initRetriesCount"),
            Json::Field(&BankControllerConfig::retryCooldownSeconds, "retryCooldownSeconds"),
            Json::Field(&BankControllerConfig::emergencyUnlockSeconds, "emergencyUnlockSeconds"));
    }
};

} // namespace Orvane::Bank
