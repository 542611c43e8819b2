#pragma once

#include "src/core/config/IConfigContainer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Config {

// Makes the data-asset classes that hold local defaults, one class per record type.
class ConfigContainerFactory final {
public:
    ConfigContainerFactory() = delete;

    // A container of the class filled from its "configContainer" JSON text; null when the class
    // is not a config container. Throws Json::JsonException on malformed text.
    static std::unique_ptr<IConfigContainer> Create(std::string_view className, std::string_view json);

    // Every container class name.
    static std::vector<std::string_view> ClassNames();
};

} // namespace Orvane::Config
