/*
 * Pairs product SKUs with description texts in one JSON list.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>
#include <vector>

namespace Orvane::Bank {

// The description of one product.
struct Item {
    std::string sku{};
    std::string description{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Item::sku, "sku"), Json::Field(&Item::description, "description"));
    }
};

// Product descriptions by SKU.
struct ProductDescriptionsConfig final : public Config::ConfigRecord<ProductDescriptionsConfig> {
    // A plain list with no index and no check for repeated SKUs, so finding an entry and choosing
    // between duplicates is up to the reader.
    std::vector<Item> items{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&ProductDescriptionsConfig::items, "items"));
    }
};

} // namespace Orvane::Bank
