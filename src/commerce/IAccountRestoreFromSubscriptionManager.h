#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/sdk/IStoreBilling.h"

namespace Orvane::Commerce {

// Replaces the account with the owner of a store subscription the store still reports.
class IAccountRestoreFromSubscriptionManager {
public:
    virtual ~IAccountRestoreFromSubscriptionManager() = default;

    // True when the account was replaced. The product type tells a subscription from a pack.
    virtual Platform::Task<bool> TryRestoreAccount(Platform::Sdk::BillingTransaction transaction,
                                                   Platform::CancellationToken token) = 0;
};

} // namespace Orvane::Commerce
