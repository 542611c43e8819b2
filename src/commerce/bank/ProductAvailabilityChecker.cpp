/*
 * Looks up the SKU's product and lets its category decide who answers: the bank or the ad manager.
 */
#include "src/commerce/bank/ProductAvailabilityChecker.h"

#include "src/commerce/bank/BankController.h"
#include "src/commerce/bank/ProductLoader.h"
#include "src/engagement/IAdManager.h"

namespace Orvane::Commerce {

bool ProductAvailabilityChecker::IsAvailable(const std::string& sku) const
{
    const Product* product = _productLoader.GetProduct(sku);
    if (product == nullptr)
        return false;
    switch (product->Category()) {
    case Bank::ProductCategory::Bank:
        return _bankController.IsSkuEnabled(sku);
    case Bank::ProductCategory::Ads: {
        const Engagement::Placement* placement = _adManager.GetPlacementBySku(sku);
        // A SKU without a placement counts as unavailable.
        return placement != nullptr && placement->IsEnabled();
    }
    }
    // Reached by a category not handled above, which is refused.
    return false;
}

} // namespace Orvane::Commerce
