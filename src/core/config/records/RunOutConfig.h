#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>
#include <vector>

namespace Orvane {

// A coin pack of the run-out screen: a store item name and an optional badge.
struct CurrencyItem {
    std::string id{};
    std::string badgeId{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CurrencyItem::id, "id"), Json::Field(&CurrencyItem::badgeId, "badgeId"));
    }
};

// The coin packs of the run-out screen, in screen order.
struct RunOutConfig final : public Config::ConfigRecord<RunOutConfig> {
    std::vector<CurrencyItem> currencyItems{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&RunOutConfig::currencyItems, "currencyItems"));
    }
};

} // namespace Orvane
