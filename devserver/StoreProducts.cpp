/*
 * Holds the fixed list of store products, finds one by its sku and writes it as JSON. The list is
 * built on the first call and lives until the program ends, so the pointers that FindStoreProduct
 * returns stay valid and need no freeing.
 */
#include "devserver/StoreProducts.h"

namespace Quillora::DevServer {

const std::vector<StoreProduct>& StoreProducts()
{
    // The values are positional and must follow the field order of StoreProduct. An amount given
    // as {} is absent, which is not the same as 0.
    static const std::vector<StoreProduct> products = {
        {1, "quillora.coins.100", "coins", "consumable", "100 coins", 0.99, 100, {}, {}, {}, ""},
        {2, "quillora.coins.300", "coins", "consumable", "300 coins", 2.99, 300, {}, {}, {}, ""},
        {3, "quillora.coins.550", "coins", "consumable", "550 coins", 4.99, 550, {}, {}, {}, ""},
        {4, "quillora.coins.1200", "coins", "consumable", "1200 coins", 9.99, 1200, {}, {}, {}, ""},
        {5, "quillora.coins.2600", "coins", "consumable", "2600 coins", 19.99, 2600, {}, {}, {}, ""},
        {6,
         "quillora.premium.weekly",
         "premium_subscription",
         "subscription",
         "Premium, weekly",
         4.99,
         {},
         {},
         {},
         {},
         "week"},
        {7,
         "quillora.premium.yearly",
         "premium_subscription",
         "subscription",
         "Premium, yearly",
         59.99,
         {},
         {},
         {},
         {},
         "year"},
        {8, "quillora.ads.ad_pass", "ad_pass_tokens", "", "Ad pass", 0, {}, {}, {}, 1, ""},
        {9, "quillora.ads.free_coins", "coins", "", "Free coins", 0, 5, {}, {}, {}, ""},
        {10, "quillora.newsletter.reward", "coins", "", "Newsletter reward", 0, 10, {}, {}, {}, ""},
    };
    return products;
}

const StoreProduct* FindStoreProduct(std::string_view sku)
{
    // The match is exact and case-sensitive. An unknown sku gives null, so callers must check
    // before use.
    for (const StoreProduct& product : StoreProducts())
        if (product.sku == sku)
            return &product;
    return nullptr;
}

nlohmann::json SkuJson(const StoreProduct& product)
{
    using nlohmann::json;
    // An absent amount is written as null instead of being left out: quillora.ads.ad_pass gets
    // coins_amount null and ad_pass_tokens_amount 1.
    auto amount = [](const std::optional<int>& value) { return value ? json(*value) : json(nullptr); };
    return json{{"id", product.id},
                {"product_id", product.sku},
                {"type", product.skuType},
                {"coins_amount", amount(product.coins)},
                {"ttl", nullptr},
                {"daily_coins", amount(product.dailyCoins)},
                {"monthly_coins", amount(product.monthlyCoins)},
                {"ad_pass_tokens_amount", amount(product.adPassTokens)}};
}

} // namespace Quillora::DevServer
