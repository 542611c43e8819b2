#pragma once

#include <string>

namespace Orvane::Commerce {

// One store transaction as the store reported it.
struct TransactionData {
    // The store's order id.
    std::string id;
    std::string paymentData;
    // The product's sku.
    std::string productId;
};

} // namespace Orvane::Commerce
