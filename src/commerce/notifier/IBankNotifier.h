#pragma once

#include "src/backend/records/responses/CheckPvsStatusResponse.h"
#include "src/commerce/TransactionData.h"
#include "src/commerce/validation/PmtClientValidationResponseJson.h"

#include <memory>
#include <optional>

namespace Orvane::Commerce {

// The queue of what a purchase shows once the input blocker is gone. A newer notice about a
// transaction replaces an older one that has not started.
class IBankNotifier {
public:
    virtual ~IBankNotifier() = default;

    virtual void EnqueueCurrencyGrantAnimation(const TransactionData& transaction,
                                               std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse> response) = 0;
    virtual void EnqueueTransactionCheckFailed(const TransactionData& transaction) = 0;
    virtual void EnqueueTransactionValidationFailed(const TransactionData& transaction,
                                                    const std::optional<PmtClientErrorJson>& error) = 0;
};

} // namespace Orvane::Commerce
