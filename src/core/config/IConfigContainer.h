#pragma once

#include "src/core/config/IGameBalancePlatformDependentConfig.h"

#include <memory>
#include <typeindex>

namespace Orvane::Config {

// A data asset that holds one record type's platform-dependent local defaults.
class IConfigContainer {
public:
    virtual ~IConfigContainer() = default;
    // Replaces the held config by one whose default record is `config` (which must be of the
    // container's record type).
    virtual void CreateContainer(std::shared_ptr<ConfigBase> config) = 0;
    virtual const IGameBalancePlatformDependentConfig& GetContainer() const = 0;
    virtual std::type_index GetConfigType() const = 0;
};

} // namespace Orvane::Config
