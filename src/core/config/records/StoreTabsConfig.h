#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/NamedEnumConverter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

enum class StoreTabId : std::int32_t { Coins = 0, Subscriptions = 1 };

// The item ids of one store tab, in display order.
struct StoreTabConfig {
    StoreTabId id = StoreTabId::Coins;
    std::vector<std::string> items{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&StoreTabConfig::id, "id"), Json::Field(&StoreTabConfig::items, "items"));
    }
};

// The items of each store tab.
struct StoreTabsConfig final : public Config::ConfigRecord<StoreTabsConfig> {
    std::vector<StoreTabConfig> items{};

    // The first entry of the tab; null when there is none.
    const StoreTabConfig* TryFindTabConfig(StoreTabId id) const
    {
        for (const StoreTabConfig& config : items)
            if (config.id == id)
                return &config;
        return nullptr;
    }

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&StoreTabsConfig::items, "items"));
    }
};

} // namespace Orvane

ORVANE_NAMED_ENUM(Orvane::StoreTabId, "Coins", "Subscriptions");
