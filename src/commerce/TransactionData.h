#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Orvane::Commerce {

// One store transaction as the store reported it.
struct TransactionData {
    // The store's order id.
    std::string id;
    std::string paymentData;
    // The product's sku.
    std::string productId;

    bool operator==(const TransactionData&) const = default;
};

struct TransactionDataHash {
    std::size_t operator()(const TransactionData& transaction) const
    {
        const std::hash<std::string> hash;
        std::size_t value = hash(transaction.id);
        value = value * 31 + hash(transaction.paymentData);
        return value * 31 + hash(transaction.productId);
    }
};

} // namespace Orvane::Commerce
