#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/commerce/notifier/IBankNotifier.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Container;
} // namespace Platform

namespace Orvane {
class UiBlocker;
} // namespace Orvane

namespace Orvane::Commerce {

// One thing a purchase shows; its task ends when the user has seen it through.
class IBankNotifierAction {
public:
    virtual ~IBankNotifierAction() = default;

    virtual const TransactionData& Transaction() const = 0;
    virtual Platform::Task<> RunAsync(Platform::CancellationToken token) = 0;
};

// Runs the post-purchase actions one at a time, first in first out, only while the input
// blocker is hidden, so nothing appears over a purchase overlay or over another notice.
class BankNotifier final : public IBankNotifier, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "BankNotifier";

    // The actions' services come from the container when an action is made.
    BankNotifier(UiBlocker& uiBlocker, Platform::Container& container);
    ~BankNotifier() override;
    BankNotifier(const BankNotifier&) = delete;
    BankNotifier& operator=(const BankNotifier&) = delete;

    void Dispose() override;

    void EnqueueCurrencyGrantAnimation(const TransactionData& transaction,
                                       std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse> response) override;
    void EnqueueTransactionCheckFailed(const TransactionData& transaction) override;
    void EnqueueTransactionValidationFailed(const TransactionData& transaction,
                                            const std::optional<PmtClientErrorJson>& error) override;

    // Replaces the waiting actions about the same transaction.
    void Enqueue(std::unique_ptr<IBankNotifierAction> action);
    std::size_t WaitingCount() const { return _queue.size(); }
    bool IsRunning() const { return _isNotificationRoutineRunning; }

private:
    static Platform::Task<> NotificationRoutine(BankNotifier* self, Platform::CancellationToken token);

    Platform::Container& _container;
    std::vector<std::unique_ptr<IBankNotifierAction>> _queue;
    bool _isBlockerActive = false;
    bool _isNotificationRoutineRunning = false;
    Platform::CancellationTokenSource _cancellationTokenSource;
    Platform::Subscription _blockerSubscription;
};

} // namespace Orvane::Commerce
