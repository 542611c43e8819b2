/*
 * Queues the notices that follow a purchase and plays them through a single routine. Enqueue adds
 * an action and starts the routine if none is running; the routine takes actions from the front,
 * awaits each one and ends when the queue is empty. The running flag links the two, and the
 * blocker flag, kept current by a subscription, holds the routine back frame by frame. Dispose
 * ends the routine through the token.
 */
#include "src/commerce/notifier/BankNotifier.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/commerce/notifier/BankNotifierActions.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/UiBlocker.h"

#include <algorithm>

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;

// The flag takes the blocker's present state first, and the subscription then follows its changes.
// The subscription is the last member declared, so it is destroyed before the flag its callback
// writes to.
BankNotifier::BankNotifier(UiBlocker& uiBlocker, Platform::Container& container)
    : _container(container), _isBlockerActive(uiBlocker.IsBlocked()),
      _blockerSubscription(uiBlocker.OnBlockChanged().Subscribe([this](bool shown) { _isBlockerActive = shown; }))
{
}

BankNotifier::~BankNotifier() = default;

void BankNotifier::Dispose()
{
    _blockerSubscription.Reset();
    // A cancelled routine returns without clearing the running flag, so actions still waiting or
    // added later are not played.
    _cancellationTokenSource.Cancel();
}

void BankNotifier::EnqueueCurrencyGrantAnimation(const TransactionData& transaction,
                                                 std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse> response)
{
    Enqueue(std::make_unique<GrantCurrencyAction>(transaction, std::move(response), _container));
}

void BankNotifier::EnqueueTransactionCheckFailed(const TransactionData& transaction)
{
    Enqueue(std::make_unique<ShowErrorPopupAction>(transaction, _container));
}

void BankNotifier::EnqueueTransactionValidationFailed(const TransactionData& transaction,
                                                      const std::optional<PmtClientErrorJson>& error)
{
    Enqueue(std::make_unique<ShowValidationErrorAction>(transaction, error, _container));
}

void BankNotifier::Enqueue(std::unique_ptr<IBankNotifierAction> action)
{
    const TransactionData& transaction = action->Transaction();
    // Only waiting actions are replaced; the one being shown has already left the queue. With A
    // and B waiting, a new notice for A gives B, A.
    _queue.erase(std::remove_if(_queue.begin(), _queue.end(),
                                [&](const std::unique_ptr<IBankNotifierAction>& waiting) {
                                    return waiting->Transaction() == transaction;
                                }),
                 _queue.end());
    _queue.push_back(std::move(action));
    if (_isNotificationRoutineRunning)
        return;
    // Set before the routine starts, because the routine clears it itself when it finds the queue
    // empty.
    _isNotificationRoutineRunning = true;
    NotificationRoutine(this, _cancellationTokenSource.Token()).Forget();
}

// Takes the notifier as a plain pointer. After each wait the token is tested before the pointer is
// used again, and that order must be kept, as the notifier may be disposed during a wait.
Task<> BankNotifier::NotificationRoutine(BankNotifier* self, CancellationToken token)
{
    while (true) {
        if (token.IsCancellationRequested())
            co_return;
        if (self->_queue.empty()) {
            self->_isNotificationRoutineRunning = false;
            co_return;
        }
        if (self->_isBlockerActive) {
            try {
                co_await Platform::NextFrame(token);
            } catch (const Platform::OperationCanceledException&) {
                co_return;
            }
            continue;
        }
        // The local keeps the action alive until its task has ended, while Enqueue is free to
        // change the queue in the meantime.
        std::unique_ptr<IBankNotifierAction> action = std::move(self->_queue.front());
        self->_queue.erase(self->_queue.begin());
        try {
            Task<> running = action->RunAsync(token);
            co_await running;
        } catch (const Platform::OperationCanceledException&) {
            // A cancellation that did not come from this token ends just the one notice, and the
            // routine goes on to the next.
            if (token.IsCancellationRequested())
                co_return;
        } catch (const std::exception& exception) {
            // One broken notice must not hold back the ones behind it.
            Vessik::LogError(std::string("Unable to run the notice, transaction id = ") + action->Transaction().id +
                                 ", exception = " + exception.what(),
                             LogChannel);
        }
        if (token.IsCancellationRequested())
            co_return;
    }
}

} // namespace Orvane::Commerce
