/*
 * Carries out the notices that the notifier plays, with services resolved from the container when
 * an action runs. The two error actions open a popup and end when it closes. The currency grant
 * applies the server's balances and subscriptions, reports the purchase, and then presents the
 * coins: it lowers the displayed amount, waits for the success popup if one is shown, and plays
 * the coin trail. Its waits also end on cancellation, so it tests the token before it goes on.
 */
#include "src/commerce/notifier/BankNotifierActions.h"

#include "platform/di/Container.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/resources/SkuResourceExtensions.h"
#include "src/commerce/CurrencyType.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ISubscriptionsReceiver.h"
#include "src/commerce/bank/BankUiManager.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;

namespace {

constexpr std::size_t MaxShownCodeLength = 100;

// A popup that could not be made counts as seen.
Task<> WaitClosed(BaseScreen* popup)
{
    if (popup == nullptr)
        co_return;
    Task<bool> closing = popup->ClosedAsync();
    co_await closing;
}

// Waits for the task, or only until the token is cancelled. A step suspended on a wait that never
// ends (a popup or coin trail gone with the app) would otherwise own itself, and the notifier's
// routine with it, for good.
template <class T>
Task<> UntilDoneOrCancelled(Task<T> task, CancellationToken token)
{
    // Both callbacks hold copies of one completion source. Whichever fires first ends the wait,
    // and the later one changes nothing because it only tries to set the result. The caller is not
    // told which it was and has to look at the token.
    Platform::TaskCompletionSource<> done;
    task.OnCompleted([done]() mutable { done.TrySetResult(); });
    const Platform::CancellationRegistration stop = token.Register([done]() mutable { done.TrySetResult(); });
    Task<> waiting = done.GetTask();
    co_await waiting;
}

} // namespace

GrantCurrencyAction::GrantCurrencyAction(TransactionData transaction,
                                         std::shared_ptr<Protocol::Pvs::CheckPvsStatusResponse> response,
                                         Platform::Container& container)
    : _transactionData(std::move(transaction)), _response(std::move(response)), _container(container)
{
}

Task<> GrantCurrencyAction::RunAsync(CancellationToken token)
{
    // The task works through a plain pointer to this action, so the caller must keep the action
    // alive until the task ends, as BankNotifier's routine does.
    return Run(this, std::move(token));
}

Task<> GrantCurrencyAction::Run(GrantCurrencyAction* self, CancellationToken token)
{
    Platform::Container& c = self->_container;
    const std::shared_ptr<Protocol::PvsCallbackStatusResource> data = self->_response ? self->_response->data : nullptr;
    // A missing or empty answer is logged but does not end the action; the purchase is still
    // reported below.
    if (data == nullptr || data->balances.empty())
        Vessik::LogError("Unable to update balance, the answer has no balances", BankNotifier::LogChannel);
    else
        c.Resolve<Login::UserProfile>().UpdateBalance(data.get());
    // Tested apart from the balances, so subscriptions are applied even when the answer has no
    // balances.
    if (data != nullptr)
        c.Resolve<ISubscriptionsReceiver>().UpdateSubscriptions(data->subscriptions);

    const auto products =
        c.Resolve<Config::GameBalanceController>().GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig);
    // Without the products config the purchase is still reported, with a price of 0.
    const double price = products ? products->GetProductPrice(self->_transactionData.productId) : 0.0;
    c.Resolve<Analytics::IAnalyticsController>().SendEvent("purchase_recieved", "sku", self->_transactionData.productId,
                                                           "transaction_id", self->_transactionData.id,
                                                           "revenue_in_usd", price);

    const int coins = Protocol::SkuResourceExtensions::GetCoinsAmount(data ? data->sku.get() : nullptr, true);
    // A purchase without coins, such as a subscription alone, ends here with no popup and no
    // trail.
    if (coins <= 0)
        co_return;
    auto& counters = c.Resolve<ICountersManager>();
    // The balance was updated above, so the display is lowered by the same amount to hide the
    // coins for now. With 100 coins before and 50 bought, the balance is 150 and the counter shows
    // 150 - 50 = 100. The action itself is the key under which this offset is kept.
    counters.ModifyDisplayValue(CurrencyType::Coins, -coins, self, true);
    if (!c.Resolve<BankUiManager>().IsAnyBankUiOpened()) {
        if (BaseScreen* popup = c.Resolve<UniversalPopupHelper>().ShowPurchaseSuccessPopup()) {
            Task<> closing = UntilDoneOrCancelled(popup->ClosedAsync(), token);
            co_await closing;
        }
        // The wait above ends both when the popup closes and on cancellation. The token tells them
        // apart, and after a cancellation no trail is started.
        if (token.IsCancellationRequested())
            co_return;
    }
    // Removes the offset made under the same key, just before the trail brings in the same number
    // of coins.
    counters.ResetModifiedDisplayValue(CurrencyType::Coins, self, false);
    // The trail reports its end through a callback; this source turns that into a task the action
    // can await.
    Platform::TaskCompletionSource<> landed;
    counters.AnimateTrail(
        CurrencyType::Coins, coins, [landed]() mutable { landed.TrySetResult(); }, Platform::Vector3{}, true);
    Task<> landing = UntilDoneOrCancelled(landed.GetTask(), token);
    co_await landing;
}

ShowErrorPopupAction::ShowErrorPopupAction(TransactionData transaction, Platform::Container& container)
    : _transactionData(std::move(transaction)), _container(container)
{
}

Task<> ShowErrorPopupAction::RunAsync(CancellationToken)
{
    return WaitClosed(_container.Resolve<UniversalPopupHelper>().ShowNoConnectionPopup());
}

ShowValidationErrorAction::ShowValidationErrorAction(TransactionData transaction,
                                                     std::optional<PmtClientErrorJson> error,
                                                     Platform::Container& container)
    : _transactionData(std::move(transaction)), _error(std::move(error)), _container(container)
{
}

Task<> ShowValidationErrorAction::RunAsync(CancellationToken)
{
    // With no error given the code is empty, and the popup is still shown with the transaction id.
    std::string code = _error ? _error->code : std::string();
    // The code is the service's text: a screenful of it would hide the transaction id.
    if (code.size() > MaxShownCodeLength) {
        // Logs the full length before the cut: a code of 250 characters is logged as 250 and shown
        // as its first 100, while one of exactly 100 is shown whole.
        Vessik::LogError("Unable to show the whole error code, length = " + std::to_string(code.size()),
                         BankNotifier::LogChannel);
        code.resize(MaxShownCodeLength);
    }
    return WaitClosed(_container.Resolve<UniversalPopupHelper>().ShowFailedValidationPopup(code, _transactionData.id));
}

} // namespace Orvane::Commerce
