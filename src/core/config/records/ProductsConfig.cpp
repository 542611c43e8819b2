/*
 * Answers product and price lookups through a map from SKU to position in the products list.
 * Initialize must run before the first lookup and again after the list changes, because the map
 * stores positions; testProducts is not indexed.
 */
#include "src/core/config/records/ProductsConfig.h"

#include "src/core/logging/Vessik.h"

#include <cmath>

namespace Orvane::Bank {

void ProductsConfig::Initialize()
{
    _productCache.clear();
    _productCache.reserve(products.size());
    for (std::size_t i = 0; i < products.size(); ++i) {
        // try_emplace keeps an existing key and returns false in second: for one SKU at positions
        // 0 and 3, the map keeps 0 and position 3 is logged.
        if (!_productCache.try_emplace(products[i].sku, i).second)
            Vessik::LogError("Duplicated sku = " + products[i].sku, LogChannel);
    }
}

const ProductConfig* ProductsConfig::GetProductConfig(const std::string& sku) const
{
    const auto found = _productCache.find(sku);
    return found == _productCache.end() ? nullptr : &products[found->second];
}

double ProductsConfig::GetProductPrice(const std::string& id) const
{
    const ProductConfig* product = GetProductConfig(id);
    if (!product) {
        Vessik::LogError("Not found product with id " + id, LogChannel);
        return 0;
    }
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(product->price * 100.0) / 100.0;
}

} // namespace Orvane::Bank
