#pragma once

#include "src/core/config/ConfigBase.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orvane::Config {

using ConfigMap = std::unordered_map<std::string, std::shared_ptr<ConfigBase>>;

// Supplies the local default record of every remote-configuration key.
class IDefaultValuesProvider {
public:
    virtual ~IDefaultValuesProvider() = default;
    // Null until collected.
    virtual const ConfigMap* Defaults() const = 0;
    // Collects once; later calls return the same map.
    virtual const ConfigMap& CollectDefaults() = 0;
};

} // namespace Orvane::Config
