/*
 * Connects the app to the store: it starts the billing service and loads the products with
 * retries, starts purchases, passes purchased transactions to validation and recovers interrupted
 * ones. Billing answers through events, so a method stores a completion source, calls billing and
 * returns the task, and the matching handler completes it. Concurrent callers share the stored
 * source. The long-running coroutines receive the object as self and check a cancellation token
 * after waiting, because the bank may have been destroyed meanwhile. Initialize() has to run
 * first, and Dispose() ends the waits.
 */
#include "src/commerce/bank/BankController.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/identity/UserProfile.h"
#include "src/commerce/IAccountRestoreFromSubscriptionManager.h"
#include "src/commerce/IPaymentValidationService.h"
#include "src/commerce/bank/BankUtils.h"
#include "src/commerce/bank/ProductLoader.h"
#include "src/community/ILoginController.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/util/IndexedFormat.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopupHelper.h"

#include <algorithm>

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;
using Platform::Sdk::BillingError;
using Platform::Sdk::BillingErrorCode;
using Platform::Sdk::BillingProductType;
using Platform::Sdk::BillingTransaction;
using Platform::Sdk::BillingTransactionState;
using TransactionList = std::shared_ptr<std::vector<BillingTransaction>>;

namespace {

// Creates the main screen by name when recovery has restored an account and no main screen exists
// yet.
constexpr std::string_view MainScreenType = "MainScreen";

// Both the validation call and the later IsStoredOrValidated() question build their data here, so
// the validation service sees the same id, receipt and product id each time.
TransactionData DataOf(const BillingTransaction& transaction)
{
    return TransactionData{transaction.id, transaction.receipt, transaction.productId};
}

std::string ErrorText(const BillingError& error)
{
    return FormatIndexed("code = {0}, domain = {1}, description = {2}",
                         {std::to_string(static_cast<int>(error.code)), error.domain, error.description});
}

BillingProductType BillingTypeOf(Bank::ProductType type)
{
    switch (type) {
    case Bank::ProductType::Consumable:
        return BillingProductType::Consumable;
    case Bank::ProductType::NonConsumable:
        return BillingProductType::NonConsumable;
    case Bank::ProductType::Subscription:
        return BillingProductType::Subscription;
    // None leaves the switch like a value outside the enum does: it is logged and the product is
    // treated as consumable. There is no default label, so compilers can warn when a new type is
    // not handled.
    case Bank::ProductType::None:
        break;
    }
    Vessik::LogError(
        FormatIndexed("Unknown product type, product type = {0}", {std::to_string(static_cast<int>(type))}),
        BankController::LogChannel);
    return BillingProductType::Consumable;
}

} // namespace

BankController::BankController(Dependencies dependencies) : _d(dependencies) { }

BankController::~BankController() = default;

// The order matters. The completion source comes first so that early callers have a task to wait
// on, the configs are read before the loop that uses them, and the billing events are subscribed
// before billing starts, or its answer could be missed.
void BankController::Initialize()
{
    _initializationCompletionSource.emplace();
    // The factory is optional. Without it the manager stays null and recovery skips the account
    // restore.
    if (_d.createAccountRestoreFromSubscriptionManager)
        _accountRestoreFromSubscriptionManager = _d.createAccountRestoreFromSubscriptionManager();
    _subscriptions.push_back(_d.applicationFocusDispatcher.OnAppFocusChanged().Subscribe(
        [this](bool focused) { OnApplicationFocus(focused); }));

    _productsConfig = _d.gameBalanceController.GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig);
    _bankControllerConfig =
        _d.gameBalanceController.GetConfig<Bank::BankControllerConfig>(FirebaseNames::BankControllerConfig);
    // A missing config becomes a default one, so the loop below and the retry settings can be read
    // without null checks.
    if (!_productsConfig)
        _productsConfig = std::make_shared<Bank::ProductsConfig>();
    if (!_bankControllerConfig)
        _bankControllerConfig = std::make_shared<Bank::BankControllerConfig>();
    for (const Bank::ProductConfig& product : _productsConfig->products) {
        if (product.category != Bank::ProductCategory::Bank)
            continue;
        // The sku serves as both ids. The last field is the config's flag turned round, so
        // isEnabled = false passes true; a disabled product is still listed.
        _productDefinitions.push_back({product.sku, product.sku, BillingTypeOf(product.type), !product.isEnabled});
    }

    _subscriptions.push_back(_d.internetConnectionCheckManager.OnInternetConnectionStatusChanged().Subscribe(
        [this](InternetConnectionState state) { OnInternetConnectionStatusChanged(state); }));

    _billingAvailable = _d.billing.IsAvailable();
    // Without billing no initialization starts. The focus and connection handlers are already
    // subscribed, but they check this flag and do nothing.
    if (!_billingAvailable)
        return;
    _subscriptions.push_back(_d.billing.OnInitialized().Subscribe(
        [this](const std::vector<std::string>& unknownIds, const std::optional<BillingError>& error) {
            OnStoreInitialized(unknownIds, error);
        }));
    _subscriptions.push_back(_d.billing.OnTransactionsUpdated().Subscribe(
        [this](const std::vector<BillingTransaction>& transactions) { OnTransactionsUpdated(transactions); }));
    _subscriptions.push_back(_d.billing.OnRestoreCompleted().Subscribe(
        [this](const std::optional<std::vector<BillingTransaction>>& transactions,
               const std::optional<BillingError>& error) { OnRestoreCompleted(transactions, error); }));
    InitializeAsync(this, _initializeCancellationTokenSource.Token()).Forget();
}

// Cancels the initialization and drops the event handlers before it ends the other work. The last
// call releases those who still wait for the initialization with false.
void BankController::Dispose()
{
    _initializeCancellationTokenSource.Cancel();
    _subscriptions.clear();
    _lifetimeCancellationSource.Cancel();
    CompleteInitialization(false);
}

// A running restore hides the initialization status without overwriting it. Ready reads as Busy
// during the restore and as Ready again afterwards.
BankController::StatusType BankController::EffectiveStatus() const
{
    return _restoreInProgress ? StatusType::Busy : _initializationStatus;
}

void BankController::SetInitializationStatus(StatusType status)
{
    _initializationStatus = status;
    PublishStatus();
}

void BankController::SetRestoreInProgress(bool inProgress)
{
    _restoreInProgress = inProgress;
    PublishStatus();
}

// Listeners hear only of a change in the combined status. If the initialization goes from Busy to
// Failed during a restore, the result stays Busy and nothing is sent.
void BankController::PublishStatus()
{
    const StatusType status = EffectiveStatus();
    if (status == _lastPublishedStatus)
        return;
    // Stored before the event, so a listener that causes another status change is compared with
    // the new value.
    _lastPublishedStatus = status;
    _onStatusChanged.Invoke(status);
}

void BankController::CompleteInitialization(bool result)
{
    // The first result stays. Dispose() after a successful start tries to set false, and the
    // waiters keep their true.
    if (_initializationCompletionSource)
        _initializationCompletionSource->TrySetResult(result);
}

Task<> BankController::InitializeAsync(BankController* self, CancellationToken token)
{
    // A completed source cannot take a second result, so a later run gets a new one. A source that
    // is still pending is kept, because callers may already wait on its task.
    if (!self->_initializationCompletionSource || self->_initializationCompletionSource->GetTask().IsCompleted())
        self->_initializationCompletionSource.emplace();
    while (true) {
        // Ends when the bank is ready or the tries are used up. With initRetriesCount = 3 and only
        // failures, the number goes 0, 1, 2, 3 and the fourth check completes with false.
        if (self->_initializeTryNumber >= self->_bankControllerConfig->initRetriesCount ||
            self->_initializationStatus == StatusType::Ready) {
            // Waiters are released before recovery starts. Recovery itself waits for the
            // initialization, so after failed tries the opposite order would make it wait for a
            // result that only this line gives.
            self->CompleteInitialization(self->_initializationStatus == StatusType::Ready);
            // This is the call that allows an account to be restored from a subscription; a return
            // to the app passes false.
            co_await self->RecoverInterruptedPurchases(true);
            co_return;
        }
        co_await InitializeAsyncTry(self, token);
        // Cancelled at disposal: the bank may be gone.
        if (token.IsCancellationRequested())
            co_return;
        ++self->_initializeTryNumber;
        if (self->_initializationStatus != StatusType::Ready) {
            try {
                // The config holds seconds and the delay takes milliseconds: 2.5 becomes 2500.
                co_await Platform::Delay(self->_bankControllerConfig->retryCooldownSeconds * 1000.0, token);
            } catch (const Platform::OperationCanceledException&) {
                co_return;
            }
        }
    }
}

Task<> BankController::InitializeAsyncTry(BankController* self, CancellationToken token)
{
    self->SetInitializationStatus(StatusType::Busy);
    bool succeeded = false;
    try {
        // Both calls are made before the first wait, so the store and the product list need not
        // load one after the other. The bank is ready only if both answer true.
        Task<bool> billing = self->InitializeBillingService();
        Task<bool> products = self->_d.productLoader.LoadProductsAsync();
        const bool billingReady = co_await billing;
        const bool productsLoaded = co_await products;
        succeeded = billingReady && productsLoaded;
    } catch (const Platform::OperationCanceledException&) {
        // A cancellation that came from elsewhere is not the end of the bank: it falls through and
        // the try counts as failed.
        if (token.IsCancellationRequested())
            co_return;
    } catch (const Network::NetworkException& exception) {
        if (token.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Network exception, message = ") + exception.what(), LogChannel);
    } catch (const std::exception& exception) {
        if (token.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Unexpected exception during bank initialization, message = ") + exception.what(),
                         LogChannel);
    }
    // Checked again before self is used, since the bank may have been disposed during the waits
    // above.
    if (token.IsCancellationRequested())
        co_return;
    self->SetInitializationStatus(succeeded ? StatusType::Ready : StatusType::Failed);
}

Task<bool> BankController::InitializeBillingService()
{
    // An initialization that is still running is shared, so billing is not started twice.
    if (_initializeBillingServiceCompletionSource)
        return _initializeBillingServiceCompletionSource->GetTask();
    _initializeBillingServiceCompletionSource.emplace();
    // The task is taken before billing is called. OnStoreInitialized() empties the member, so an
    // answer given inside the call would leave nothing to read it from.
    Task<bool> pending = _initializeBillingServiceCompletionSource->GetTask();
    _d.billing.Initialize(_productDefinitions);
    return pending;
}

void BankController::OnStoreInitialized(const std::vector<std::string>& unknownIds,
                                        const std::optional<BillingError>& error)
{
    // Nobody waits for this answer, for example because an earlier one has already completed the
    // source.
    if (!_initializeBillingServiceCompletionSource)
        return;
    if (error)
        Vessik::LogError("Receive products error, " + ErrorText(*error), LogChannel);
    bool result = !error;
    // One unknown id is enough to make the result false, but the loop goes on so that all of them
    // are logged.
    for (const std::string& id : unknownIds) {
        Vessik::LogError("Invalid product identifier: " + id, LogChannel);
        result = false;
    }
    // Taken out first: a continuation may start the next store initialisation.
    Platform::TaskCompletionSource<bool> completion = std::move(*_initializeBillingServiceCompletionSource);
    _initializeBillingServiceCompletionSource.reset();
    completion.TrySetResult(result);
}

void BankController::OnInternetConnectionStatusChanged(InternetConnectionState state)
{
    if (!_billingAvailable)
        return;
    // Busy means that a try is running and Ready leaves nothing to do, so only Failed is acted on.
    if (state == InternetConnectionState::Active && _initializationStatus == StatusType::Failed)
        InitializeAsync(this, _initializeCancellationTokenSource.Token()).Forget();
}

void BankController::OnApplicationFocus(bool focused)
{
    // Coming back to the app looks for purchases that finished meanwhile. If a recovery is already
    // running, this call only joins it.
    if (focused && _billingAvailable)
        RecoverInterruptedPurchases(false).Forget();
}

void BankController::PurchaseProduct(const std::string& sku, const std::string& offer)
{
    if (_d.loginController.IsStorePurchaseLoginNeed()) {
        _d.loginController.ShowLogInPopup(nullptr, "", "");
        return;
    }
    Purchase(this, sku, offer, _lifetimeCancellationSource.Token()).Forget();
}

// The sku and the offer are taken by value, because the coroutine goes on after the caller's
// strings may be gone.
Task<> BankController::Purchase(BankController* self, std::string sku, std::string offer, CancellationToken lifetime)
{
    co_await self->_d.uiBlocker.BlockAsync(self, "BankController");
    if (lifetime.IsCancellationRequested())
        co_return;
    Platform::Sdk::BillingPurchaseOptions options;
    options.tag = BankUtils::GeneratePseudoGuidV4(self->_d.userProfile.Id());
    // An empty offer leaves offerId unset instead of passing an empty id to the store.
    if (!offer.empty())
        options.offerId = offer;
    // The block on the UI stays after this call. OnTransactionsUpdated() lifts it with the same
    // owner, and the outcome of the purchase arrives there too.
    self->_d.billing.Buy(sku, options);
}

void BankController::OnTransactionsUpdated(const std::vector<BillingTransaction>& transactions)
{
    std::vector<TransactionData> purchased;
    for (const BillingTransaction& transaction : transactions) {
        if (transaction.state == BillingTransactionState::Purchased)
            purchased.push_back(DataOf(transaction));
        // A cancellation by the user is counted as its own event and shows no popup. Other errors
        // open the failure popup.
        const bool cancelled = transaction.error && transaction.error->code == BillingErrorCode::UserCancelled;
        if (transaction.state == BillingTransactionState::Failed)
            _d.analyticsController.SendEvent(cancelled ? "purchase_cancel" : "purchase_failed",
                                             {{"sku", transaction.productId}});
        if (transaction.error && !cancelled)
            _d.universalPopupHelper.ShowFailedPurchasePopup(static_cast<int>(transaction.error->code),
                                                            transaction.error->domain);
    }
    _d.paymentValidationService.ValidateTransactions(purchased);
    // Lifts the block whatever the states in the update were, since a failed or cancelled purchase
    // must not leave the UI locked.
    _d.uiBlocker.Unblock(this);
}

Task<bool> BankController::WaitForInitializationAsync()
{
    // Has to come first: without billing the initialization never runs, so the source would stay
    // pending until Dispose().
    if (!_billingAvailable)
        return Task<bool>::FromResult(false);
    if (_initializationStatus == StatusType::Ready)
        return Task<bool>::FromResult(true);
    // Reached while the bank is not ready. Before Initialize() there is no source, and the answer
    // is false at once.
    if (_initializationCompletionSource)
        return _initializationCompletionSource->GetTask();
    return Task<bool>::FromResult(false);
}

Task<TransactionList> BankController::RestorePurchases()
{
    return Restore(this, _lifetimeCancellationSource.Token());
}

Task<TransactionList> BankController::Restore(BankController* self, CancellationToken lifetime)
{
    Task<bool> initialization = self->WaitForInitializationAsync();
    const bool initialized = co_await initialization;
    // Throws if the bank was disposed during the wait. Recover() catches it and leaves without
    // touching the bank.
    lifetime.ThrowIfCancellationRequested();
    if (!initialized) {
        Vessik::LogError("Restore purchases aborted: bank is not initialized", LogChannel);
        // An empty list means that there is nothing to restore from. A store error gives a null
        // pointer instead, so callers have to check for null before they read the list.
        co_return std::make_shared<std::vector<BillingTransaction>>();
    }
    if (!self->_purchaseRestoreCompletionSource) {
        self->_purchaseRestoreCompletionSource.emplace();
        // Taken before the store is called, because OnRestoreCompleted() empties the member.
        Task<TransactionList> pending = self->_purchaseRestoreCompletionSource->GetTask();
        self->_d.billing.RestorePurchases();
        co_return co_await pending;
    }
    // A restore is already running, so this caller shares its result instead of asking the store
    // again.
    Task<TransactionList> pending = self->_purchaseRestoreCompletionSource->GetTask();
    co_return co_await pending;
}

void BankController::OnRestoreCompleted(const std::optional<std::vector<BillingTransaction>>& transactions,
                                        const std::optional<BillingError>& error)
{
    if (!_purchaseRestoreCompletionSource)
        return;
    // Stays null after an error. Without an error, a missing list becomes an empty one.
    TransactionList restored;
    if (error)
        Vessik::LogError("Error during purchase restore, " + ErrorText(*error), LogChannel);
    else
        restored =
            std::make_shared<std::vector<BillingTransaction>>(transactions.value_or(std::vector<BillingTransaction>{}));
    // Moved out and emptied first, so that a continuation which asks for another restore starts a
    // new one.
    auto completion = std::move(*_purchaseRestoreCompletionSource);
    _purchaseRestoreCompletionSource.reset();
    completion.TrySetResult(std::move(restored));
}

Task<> BankController::RecoverInterruptedPurchases(bool tryToRestoreAccount)
{
    return Recover(this, tryToRestoreAccount, _lifetimeCancellationSource.Token());
}

Task<> BankController::Recover(BankController* self, bool tryToRestoreAccount, CancellationToken lifetime)
{
    // Only one recovery runs at a time. A second caller waits for it and returns without a pass of
    // its own, whichever flag the first was started with.
    if (self->_recoverPurchasesCompletionSource) {
        Task<bool> running = self->_recoverPurchasesCompletionSource->GetTask();
        co_await running;
        co_return;
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    self->SetRestoreInProgress(true);
    self->_recoverPurchasesCompletionSource.emplace();
    // The copy completes the same task after the member has been emptied at the end.
    Platform::TaskCompletionSource<bool> recovery = *self->_recoverPurchasesCompletionSource;
    try {
        Task<TransactionList> restoring = self->RestorePurchases();
        const TransactionList restored = co_await restoring;
        if (lifetime.IsCancellationRequested())
            co_return;
        bool accountRestored = false;
        // Points into the restored list, which this coroutine keeps alive across the waits below.
        // The first subscription in the list is used. A null list after a store error skips the
        // search, and the transactions that billing holds are still handled.
        const BillingTransaction* subscription = nullptr;
        if (tryToRestoreAccount && restored)
            for (const BillingTransaction& transaction : *restored)
                if (subscription == nullptr && transaction.productType == BillingProductType::Subscription)
                    subscription = &transaction;
        if (subscription != nullptr && self->_accountRestoreFromSubscriptionManager) {
            Task<bool> restoring =
                self->_accountRestoreFromSubscriptionManager->TryRestoreAccount(*subscription, lifetime);
            accountRestored = co_await restoring;
            if (lifetime.IsCancellationRequested())
                co_return;
        }
        if (accountRestored) {
            // A main screen has to exist before the others are closed, or no screen would be left.
            // This branch does not validate or finish transactions.
            IScreenManager& screens = self->_d.screenManager;
            if (screens.FindScreen<IMainScreen>() == nullptr)
                screens.CreateScreen(MainScreenType);
            screens.CloseScreensExceptMain();
            self->_d.onboardingManager.Complete("", Onboarding::OnboardingResultType::SkippedByUserRestore);
            self->_d.universalPopupHelper.ShowAccountRestoredPopup();
        } else {
            std::vector<TransactionData> purchased;
            for (const BillingTransaction& transaction : self->_d.billing.CurrentTransactions())
                if (transaction.state == BillingTransactionState::Purchased)
                    purchased.push_back(DataOf(transaction));
            // Has to come before the loop below: a purchase counts as stored only once the
            // validation service has received it.
            self->_d.paymentValidationService.ValidateTransactions(purchased);
            self->_d.paymentValidationService.ResetTimeouts();
            // Only what can no longer be lost: a failed one, or a purchase the validation queue
            // has stored or validated. A pending or unsaved purchase stays with the store.
            std::vector<BillingTransaction> finished;
            for (const BillingTransaction& transaction : self->_d.billing.CurrentTransactions()) {
                // Example: a purchased transaction with an empty product id is not finished, even
                // if its id is known to the validation service. A failed one is finished without
                // asking the service.
                const bool safe =
                    transaction.state == BillingTransactionState::Failed ||
                    (transaction.state == BillingTransactionState::Purchased && !transaction.productId.empty() &&
                     self->_d.paymentValidationService.IsStoredOrValidated(DataOf(transaction)));
                if (safe)
                    finished.push_back(transaction);
            }
            if (!finished.empty())
                self->_d.billing.FinishTransactions(finished);
        }
    } catch (const Platform::OperationCanceledException&) {
        // Another cancellation falls through to the end, as the logged errors below do. If the
        // source were not emptied there, later calls would join a recovery that has ended and wait
        // for ever.
        if (lifetime.IsCancellationRequested())
            co_return;
    } catch (const std::exception& exception) {
        if (lifetime.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Unable to recover interrupted purchases, message = ") + exception.what(),
                         LogChannel);
    }
    // Emptied before the result is set, so a waiter that resumes finds no recovery running.
    self->_recoverPurchasesCompletionSource.reset();
    recovery.TrySetResult(true);
    self->SetRestoreInProgress(false);
}

bool BankController::TryGetProductDataForStore(const std::string& sku,
                                               std::pair<const Platform::Sdk::BillingProduct*, Reward>& data) const
{
    // Cleared first, so the caller does not keep old data when the bank is not ready. If only one
    // of the two products is found, data is partly filled and the answer is still false, so the
    // answer has to be checked before the data is used.
    data = {nullptr, Reward{}};
    if (_initializationStatus != StatusType::Ready)
        return false;
    const Platform::Sdk::BillingProduct* product = GetBillingProduct(sku);
    const Product* own = _d.productLoader.GetProduct(sku);
    data = {product, own ? own->Reward() : Reward{}};
    return product != nullptr && own != nullptr;
}

const Platform::Sdk::BillingProduct* BankController::GetBillingProduct(const std::string& sku) const
{
    const Platform::Sdk::BillingProduct* product = _d.billing.GetProduct(sku);
    if (product == nullptr)
        Vessik::LogError("Product isn't loaded, sku = " + sku, LogChannel);
    return product;
}

bool BankController::IsSkuEnabled(const std::string& sku) const
{
    // An unknown sku, or a call before the config has been read, counts as disabled.
    const Bank::ProductConfig* config = _productsConfig ? _productsConfig->GetProductConfig(sku) : nullptr;
    return config != nullptr && config->isEnabled;
}

Task<bool> BankController::WaitForStatusReady(CancellationToken token)
{
    return WaitReady(this, std::move(token), _lifetimeCancellationSource.Token());
}

// Looks once a frame until the bank is ready and no restore is running. A failed initialization
// does not end the wait, so a caller who needs a limit has to cancel the token.
Task<bool> BankController::WaitReady(BankController* self, CancellationToken token, CancellationToken lifetime)
{
    while (true) {
        // Checked before self is read, because the bank may have gone during the last frame. The
        // frame wait below listens only to the caller's token, so disposal is noticed here.
        if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
            co_return false;
        if (!self->_restoreInProgress && self->_initializationStatus == StatusType::Ready)
            co_return true;
        try {
            co_await Platform::NextFrame(token);
        } catch (const Platform::OperationCanceledException&) {
            co_return false;
        }
    }
}

} // namespace Orvane::Commerce
