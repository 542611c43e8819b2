#pragma once

#include "src/core/config/IConfigContainer.h"
#include "src/core/config/IDefaultValuesProvider.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Config {

// One data asset of the balance-config folder.
struct ConfigAsset {
    std::string name;
    // Null when the asset is of another class.
    std::shared_ptr<IConfigContainer> container;
    // The asset is damaged: not JSON, or a container whose content could not be read.
    bool unreadable = false;
};

// Loads the local defaults of the remote-configuration records from their data assets.
class ConfigToolHelper final {
public:
    static constexpr std::string_view LogChannel = "GameBalanceController";
    static constexpr std::string_view BalanceConfigsPath = "Settings/BalanceConfigs";

    ConfigToolHelper() = delete;

    // Every asset of the folder in the resources, in name order. An asset is a JSON object
    // {"class": container class name, "configContainer": {...}}.
    static std::vector<ConfigAsset> GetConfigs();

    // Key -> local default for the running platform. Throws std::runtime_error when two
    // assets have the same key.
    static ConfigMap CollectDefaults();
    static ConfigMap CollectDefaults(const std::vector<ConfigAsset>& assets);

    // Reads one asset's text.
    static ConfigAsset ReadAsset(std::string name, std::string_view text);
};

} // namespace Orvane::Config
