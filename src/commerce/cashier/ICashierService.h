#pragma once

#include "platform/runtime/Task.h"
#include "src/commerce/TransactionData.h"

#include <string>

namespace Orvane::Commerce {

// Waits for the content back end to credit a validated purchase or a rewarded ad.
class ICashierService {
public:
    virtual ~ICashierService() = default;

    virtual void ProcessBankTransaction(TransactionData transaction) = 0;
    // Ends once the reward was credited or its failure shown.
    virtual Platform::Task<> ProcessAdRewards(std::string placementId, std::string auctionId) = 0;
};

} // namespace Orvane::Commerce
