#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillora::DevServer {

// One product the app ships in its products configuration: what the store sells it for and
// what the back end grants for it.
struct StoreProduct {
    int id = 0;
    std::string sku;
    // The back end's SKU type: "coins", "premium_subscription" or "ad_pass_tokens".
    std::string skuType;
    // The store's billing type ("consumable", "subscription"); empty for an ad's SKU, which the
    // store does not sell.
    std::string billingType;
    std::string title;
    double priceUsd = 0;
    std::optional<int> coins;
    std::optional<int> dailyCoins;
    std::optional<int> monthlyCoins;
    std::optional<int> adPassTokens;
    // "week" or "year" for a subscription.
    std::string period;
};

// In the order of the shipped configuration.
const std::vector<StoreProduct>& StoreProducts();
const StoreProduct* FindStoreProduct(std::string_view sku);
// The product as the back end's SKU resource.
nlohmann::json SkuJson(const StoreProduct& product);

} // namespace Quillora::DevServer
