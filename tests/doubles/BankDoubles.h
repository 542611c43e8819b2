/*
 * Lets purchase and restore code run in a test with no server behind it. Inputs are appended to
 * public vectors in call order, and answers are read from public fields at the moment of the call,
 * so a test fills `stored` and `restores` before the code under test asks.
 */
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/Task.h"
#include "src/commerce/IAccountRestoreFromSubscriptionManager.h"
#include "src/commerce/IPaymentValidationService.h"

namespace Orvane::Commerce::Testing {

// Records every batch and reset; a transaction counts as stored once the test says so.
class PaymentValidationDouble final : public IPaymentValidationService {
public:
    void ValidateTransactions(const std::vector<TransactionData>& transactions) override
    {
        if (!transactions.empty())
            batches.push_back(transactions);
    }
    void ResetTimeouts() override { ++resets; }
    bool IsStoredOrValidated(const TransactionData& transaction) const override
    {
        // Matches on the id alone, so a transaction with a listed id counts even if its other
        // fields differ.
        return stored.count(transaction.id) != 0;
    }

    std::vector<TransactionData> All() const
    {
        // Joins the batches in call order and keeps repeats: a transaction sent twice appears
        // twice.
        std::vector<TransactionData> all;
        for (const auto& batch : batches)
            all.insert(all.end(), batch.begin(), batch.end());
        return all;
    }

    std::vector<std::vector<TransactionData>> batches;
    int resets = 0;
    std::set<std::string> stored;
};

// Records each asked restore; answers `restores`.
class AccountRestoreDouble final : public IAccountRestoreFromSubscriptionManager {
public:
    Platform::Task<bool> TryRestoreAccount(Platform::Sdk::BillingTransaction transaction,
                                           Platform::CancellationToken) override
    {
        asked.push_back(std::move(transaction));
        // The task is complete when returned, so changing `restores` later affects later calls
        // only.
        return Platform::Task<bool>::FromResult(restores);
    }

    std::vector<Platform::Sdk::BillingTransaction> asked;
    bool restores = false;
};

} // namespace Orvane::Commerce::Testing
