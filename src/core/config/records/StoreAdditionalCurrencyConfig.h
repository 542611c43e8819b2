#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

// The bonus coins shown on the coin pack of a product.
struct AdditionalCurrencyData {
    std::string sku{};
    std::int32_t additionalCurrencyVisual = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AdditionalCurrencyData::sku, "sku"),
                            Json::Field(&AdditionalCurrencyData::additionalCurrencyVisual, "additionalCurrencyVisual"));
    }
};

// Bonus coins shown on coin packs.
struct StoreAdditionalCurrencyConfig final : public Config::ConfigRecord<StoreAdditionalCurrencyConfig> {
    std::vector<AdditionalCurrencyData> data{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&StoreAdditionalCurrencyConfig::data, "data"));
    }
};

} // namespace Orvane
