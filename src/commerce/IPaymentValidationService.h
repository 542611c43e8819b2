#pragma once

#include "src/commerce/TransactionData.h"

#include <vector>

namespace Orvane::Commerce {

// The queue that checks store purchases with the validation service before they are credited.
class IPaymentValidationService {
public:
    virtual ~IPaymentValidationService() = default;

    // Stores the transactions for the account and queues them; an empty list is ignored, and
    // so is a transaction without SKU.
    virtual void ValidateTransactions(const std::vector<TransactionData>& transactions) = 0;
    // Every queued validation becomes due at once.
    virtual void ResetTimeouts() = 0;
    // The transaction is durably stored for validation, or was validated: the store may forget it.
    virtual bool IsStoredOrValidated(const TransactionData& transaction) const = 0;
};

} // namespace Orvane::Commerce
