/*
 * Turns the JSON assets of the balance-config folder into a map from key to local default record.
 * Files are listed and sorted, each text becomes a `ConfigAsset`, and the collecting step keeps
 * the record that fits the running platform. Problems with one asset are logged and the rest go
 * on, while a key used twice stops the whole collection with an exception.
 */
#include "src/core/config/ConfigToolHelper.h"

#include "src/core/config/ConfigContainerFactory.h"
#include "src/core/logging/Vessik.h"

#include "platform/scene/Resources.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Orvane::Config {

std::vector<ConfigAsset> ConfigToolHelper::GetConfigs()
{
    // The resources offer no folder listing, so the folder is listed here and every asset is
    // still read through the resource loader.
    std::vector<std::string> names;
    // With the error code, a missing or unreadable folder ends the loop without an exception and
    // gives an empty list.
    std::error_code error;
    const std::filesystem::path folder = Platform::Resources::Root() / BalanceConfigsPath;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json")
            names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified; sorting makes log lines and the asset named in a
    // duplicate-key error repeatable.
    std::sort(names.begin(), names.end());

    std::vector<ConfigAsset> assets;
    assets.reserve(names.size());
    for (std::string& name : names) {
        // The loader gets the name without its extension: `RateUs.json` is asked for as
        // `Settings/BalanceConfigs/RateUs`.
        const std::string path = std::string(BalanceConfigsPath) + "/" + name;
        const std::optional<std::string> text = Platform::Resources::LoadText(path);
        if (!text)
            continue;
        assets.push_back(ReadAsset(std::move(name), *text));
    }
    return assets;
}

ConfigAsset ConfigToolHelper::ReadAsset(std::string name, std::string_view text)
{
    ConfigAsset asset{std::move(name), nullptr, false};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // A damaged file may well be a config: it is reported rather than skipped.
    if (json.is_discarded()) {
        asset.unreadable = true;
        return asset;
    }
    // The order of the tests matters, since a const lookup by `[]` needs an object that has the
    // key. Such an asset keeps a null container and is not marked unreadable, so it is later
    // skipped silently.
    if (!json.is_object() || !json.contains("class") || !json["class"].is_string())
        return asset;
    const std::string className = json["class"].get<std::string>();
    const auto content = json.find("configContainer");
    try {
        const std::string contentText = content == json.end() ? std::string() : content->dump();
        // A class that is no container gives null, which is a normal result; only an exception
        // marks the asset as damaged.
        asset.container = ConfigContainerFactory::Create(className, contentText);
    } catch (const std::exception&) {
        asset.unreadable = true;
    }
    return asset;
}

ConfigMap ConfigToolHelper::CollectDefaults()
{
    return CollectDefaults(GetConfigs());
}

// An asset of another class is skipped silently, an empty key gets its own line, and an unreadable
// asset or one without a record for this platform falls through to the last line.
ConfigMap ConfigToolHelper::CollectDefaults(const std::vector<ConfigAsset>& assets)
{
    ConfigMap defaults;
    defaults.reserve(assets.size());
    for (const ConfigAsset& asset : assets) {
        std::shared_ptr<ConfigBase> record;
        if (!asset.unreadable) {
            if (!asset.container)
                continue;
            const IGameBalancePlatformDependentConfig& config = asset.container->GetContainer();
            const std::string& key = config.GetFirebaseName();
            if (key.empty()) {
                Vessik::LogError("Local config '" + asset.name + "'is not loaded, check that it is filled in correctly",
                                 LogChannel);
                continue;
            }
            if (config.TryGetConfigForCurrentPlatform(record) && record) {
                // `try_emplace` keeps the first record, so the message names the later asset.
                if (!defaults.try_emplace(key, std::move(record)).second)
                    throw std::runtime_error("Two local configs have the key " + key + ", the second is '" +
                                             asset.name + "'");
                continue;
            }
        }
        Vessik::LogError("Local config '" + asset.name + "'is not loaded. Most likely this is not a configuration file",
                         LogChannel);
    }
    return defaults;
}

} // namespace Orvane::Config
