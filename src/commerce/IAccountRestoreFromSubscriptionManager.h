#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "src/commerce/TransactionData.h"

namespace Orvane::Commerce {

// Replaces the account with the owner of a store subscription the store still reports.
class IAccountRestoreFromSubscriptionManager {
public:
    virtual ~IAccountRestoreFromSubscriptionManager() = default;

    // True when the account was replaced.
    virtual Platform::Task<bool> TryRestoreAccount(TransactionData transaction, Platform::CancellationToken token) = 0;
};

} // namespace Orvane::Commerce
