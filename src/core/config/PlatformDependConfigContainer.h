/*
 * Lets code that knows only ConfigBase fill and read a typed platform record, from a ready record
 * or from JSON text.
 */
#pragma once

#include "src/core/config/IConfigContainer.h"
#include "src/core/config/PlatformDependConfig.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

namespace Orvane::Config {

template <class T>
class PlatformDependConfigContainer : public IConfigContainer {
public:
    PlatformDependConfig<T> configContainer;

    void CreateContainer(std::shared_ptr<ConfigBase> config) override
    {
        // The cast gives null for a null config as well as for another type, so both throw before
        // the held config changes.
        auto typed = std::dynamic_pointer_cast<T>(config);
        if (!typed)
            throw std::invalid_argument("The config is not a " + std::string(Json::RecordTypeName<T>()));
        // Starting afresh clears the platform flag, so the new default record is the one picked.
        configContainer = PlatformDependConfig<T>();
        configContainer.defaultConfig = std::move(typed);
    }

    const IGameBalancePlatformDependentConfig& GetContainer() const override { return configContainer; }
    std::type_index GetConfigType() const override { return typeid(T); }

    // Fills the held config from the asset's "configContainer" JSON text.
    void Load(std::string_view json) { configContainer = Json::JsonMapper::FromJson<PlatformDependConfig<T>>(json); }
};

} // namespace Orvane::Config
