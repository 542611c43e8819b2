#pragma once

#include "src/core/config/ConfigBase.h"

#include <memory>
#include <string>

namespace Orvane::Config {

// One record type's local defaults (default, Android and iOS records) under its remote key.
class IGameBalancePlatformDependentConfig {
public:
    virtual ~IGameBalancePlatformDependentConfig() = default;
    // The record of the running platform; false when it is missing.
    virtual bool TryGetConfigForCurrentPlatform(std::shared_ptr<ConfigBase>& result) const = 0;
    virtual const std::string& GetFirebaseName() const = 0;
};

} // namespace Orvane::Config
