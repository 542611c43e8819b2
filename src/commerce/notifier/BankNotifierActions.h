#pragma once

#include "src/commerce/notifier/BankNotifier.h"

#include <memory>
#include <optional>

namespace Platform {
class Container;
} // namespace Platform

namespace Orvane::Commerce {

// A store purchase the content back end confirmed: its balances and subscriptions, the
// analytics report, the success popup (unless a store screen is in front) and the coins.
class GrantCurrencyAction final : public IBankNotifierAction {
public:
    GrantCurrencyAction(TransactionData transaction, std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse> response,
                        Platform::Container& container);

    const TransactionData& Transaction() const override { return _transactionData; }
    Platform::Task<> RunAsync(Platform::CancellationToken token) override;

private:
    static Platform::Task<> Run(GrantCurrencyAction* self, Platform::CancellationToken token);

    TransactionData _transactionData;
    std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse> _response;
    Platform::Container& _container;
};

// The status could not be checked, or validation failed for lack of connection.
class ShowErrorPopupAction final : public IBankNotifierAction {
public:
    ShowErrorPopupAction(TransactionData transaction, Platform::Container& container);

    const TransactionData& Transaction() const override { return _transactionData; }
    Platform::Task<> RunAsync(Platform::CancellationToken token) override;

private:
    TransactionData _transactionData;
    Platform::Container& _container;
};

// The validation service refused the payment or gave no final answer in time.
class ShowValidationErrorAction final : public IBankNotifierAction {
public:
    ShowValidationErrorAction(TransactionData transaction, std::optional<PmtClientErrorJson> error,
                              Platform::Container& container);

    const TransactionData& Transaction() const override { return _transactionData; }
    Platform::Task<> RunAsync(Platform::CancellationToken token) override;

private:
    TransactionData _transactionData;
    std::optional<PmtClientErrorJson> _error;
    Platform::Container& _container;
};

} // namespace Orvane::Commerce
