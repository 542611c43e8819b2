#pragma once

#include <optional>
#include <string>

namespace Platform::Sdk {

// A store product's price as the store's billing catalogue gives it.
struct BillingProductPrice {
    double value = 0.0;
    std::string currencyCode;
};

// The store's billing catalogue: products looked up by id. Main thread only.
class IBillingCatalogue {
public:
    virtual ~IBillingCatalogue() = default;
    // None for a product the catalogue does not know.
    virtual std::optional<BillingProductPrice> GetProductPrice(const std::string& productId) const = 0;
};

} // namespace Platform::Sdk
