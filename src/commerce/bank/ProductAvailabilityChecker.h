/*
 * Declares a check that keeps no answers of its own, so each call reflects the current state of
 * the loader, the bank and the ad manager.
 */
#pragma once

#include <string>

namespace Orvane::Engagement {
class IAdManager;
} // namespace Orvane::Engagement

namespace Orvane::Commerce {

class BankController;
class ProductLoader;

// Whether a SKU may be offered now.
class ProductAvailabilityChecker {
public:
    ProductAvailabilityChecker(ProductLoader& productLoader, BankController& bankController,
                               Engagement::IAdManager& adManager)
        : _productLoader(productLoader), _bankController(bankController), _adManager(adManager)
    {
    }

    bool IsAvailable(const std::string& sku) const;

private:
    // All three are borrowed and must outlive the checker.
    ProductLoader& _productLoader;
    BankController& _bankController;
    Engagement::IAdManager& _adManager;
};

} // namespace Orvane::Commerce
