/*
 * Declares the bank that the rest of the commerce code shares. BankUiManager listens to its status
 * event, ProductAvailabilityChecker asks it about single SKUs, and BankEmergencyUnblocker knows it
 * by address as the owner of an input block. Longer operations sit in private static coroutines
 * that receive the bank as a pointer, together with copies of their arguments and a cancellation
 * token. Billing results arrive separately through the private handlers, and the completion-source
 * fields allow a task awaited in one place to be finished from another.
 */
#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/sdk/IStoreBilling.h"
#include "src/commerce/Reward.h"
#include "src/core/config/records/BankControllerConfig.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/time/InternetConnectionState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {
// These types are used here by reference alone, so their names are enough; a source file that
// calls them has to include their headers.
class ApplicationFocusDispatcher;
class IScreenManager;
class InternetConnectionCheckManager;
class UiBlocker;
class UniversalPopupHelper;
} // namespace Orvane
namespace Orvane::Analytics {
class IAnalyticsController;
} // namespace Orvane::Analytics
namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config
namespace Orvane::Login {
class ILoginController;
class UserProfile;
} // namespace Orvane::Login
namespace Orvane::Onboarding {
class IOnboardingManager;
} // namespace Orvane::Onboarding

namespace Orvane::Commerce {

class IAccountRestoreFromSubscriptionManager;
class IPaymentValidationService;
class ProductLoader;

// The app's only gateway to the store's billing: registers the configured store products,
// keeps the status the store screens follow, starts purchases, hands purchased transactions to
// the validation queue and recovers interrupted purchases.
class BankController final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "BankController";
    // Failed is the value on which BankUiManager closes the store screens; Ready and Busy both
    // leave them open.
    enum class StatusType { Failed = 0, Ready = 1, Busy = 2 };

    // The references are borrowed, so each object named here must outlive the bank. The factory
    // differs: it returns a unique_ptr and so hands over ownership of what it makes.
    struct Dependencies {
        Config::GameBalanceController& gameBalanceController;
        InternetConnectionCheckManager& internetConnectionCheckManager;
        ProductLoader& productLoader;
        Analytics::IAnalyticsController& analyticsController;
        UiBlocker& uiBlocker;
        UniversalPopupHelper& universalPopupHelper;
        IPaymentValidationService& paymentValidationService;
        ApplicationFocusDispatcher& applicationFocusDispatcher;
        Login::ILoginController& loginController;
        // The bank's own account restore, made when the bank initialises.
        std::function<std::unique_ptr<IAccountRestoreFromSubscriptionManager>()>
            createAccountRestoreFromSubscriptionManager;
        Onboarding::IOnboardingManager& onboardingManager;
        IScreenManager& screenManager;
        Login::UserProfile& userProfile;
        Platform::Sdk::IStoreBilling& billing;
    };

    explicit BankController(Dependencies dependencies);
    // Has to be defined where IAccountRestoreFromSubscriptionManager is a complete type, because
    // destroying the unique_ptr member deletes it; here that type is only declared.
    ~BankController() override;
    // The bank's address is its identity as a block owner: BankEmergencyUnblocker passes a pointer
    // to it to IsBlockedBy and Unblock, and a copy would not match.
    BankController(const BankController&) = delete;
    BankController& operator=(const BankController&) = delete;

    void Initialize() override;
    void Dispose() override;

    // Goes through EffectiveStatus rather than handing out _initializationStatus or
    // _lastPublishedStatus, so a caller gets what is worked out at the moment of asking.
    StatusType Status() const { return EffectiveStatus(); }
    Platform::Event<StatusType>& OnStatusChanged() { return _onStatusChanged; }

    // Starts a purchase and returns at once; the store's report finishes it.
    void PurchaseProduct(const std::string& sku, const std::string& offer);
    // The task carries no value: whoever awaits it learns that the recovery has ended, not what it
    // found.
    Platform::Task<> RecoverInterruptedPurchases(bool tryToRestoreAccount);
    // Only while the store is initialised: the store's product and the app's reward for it.
    bool TryGetProductDataForStore(const std::string& sku,
                                   std::pair<const Platform::Sdk::BillingProduct*, Reward>& data) const;
    const Platform::Sdk::BillingProduct* GetBillingProduct(const std::string& sku) const;
    bool IsSkuEnabled(const std::string& sku) const;
    Platform::Task<bool> WaitForStatusReady(Platform::CancellationToken token);
    // Null when the bank is not initialised or the store could not restore.
    Platform::Task<std::shared_ptr<std::vector<Platform::Sdk::BillingTransaction>>> RestorePurchases();
    Platform::Task<bool> WaitForInitializationAsync();

private:
    StatusType EffectiveStatus() const;
    void SetInitializationStatus(StatusType status);
    void SetRestoreInProgress(bool inProgress);
    void PublishStatus();

    // A plain self pointer does not keep the bank alive, so after a suspension self may be used
    // only while the bank still exists. The token is the means of telling the coroutine to stop.
    static Platform::Task<> InitializeAsync(BankController* self, Platform::CancellationToken token);
    static Platform::Task<> InitializeAsyncTry(BankController* self, Platform::CancellationToken token);
    Platform::Task<bool> InitializeBillingService();
    // Takes sku and offer by value, unlike PurchaseProduct: a coroutine keeps by-value parameters
    // in its own frame, so they outlast the caller's strings once it suspends.
    static Platform::Task<> Purchase(BankController* self, std::string sku, std::string offer,
                                     Platform::CancellationToken lifetime);
    static Platform::Task<> Recover(BankController* self, bool tryToRestoreAccount,
                                    Platform::CancellationToken lifetime);
    static Platform::Task<std::shared_ptr<std::vector<Platform::Sdk::BillingTransaction>>>
    Restore(BankController* self, Platform::CancellationToken lifetime);
    // Two tokens, because a wait can end in two ways besides readiness: the caller gives up, or
    // the bank's own lifetime ends.
    static Platform::Task<bool> WaitReady(BankController* self, Platform::CancellationToken token,
                                          Platform::CancellationToken lifetime);
    void CompleteInitialization(bool result);

    void OnStoreInitialized(const std::vector<std::string>& unknownIds,
                            const std::optional<Platform::Sdk::BillingError>& error);
    void OnTransactionsUpdated(const std::vector<Platform::Sdk::BillingTransaction>& transactions);
    // The list is optional so that a restore without a result can be told from one that found an
    // empty list.
    void OnRestoreCompleted(const std::optional<std::vector<Platform::Sdk::BillingTransaction>>& transactions,
                            const std::optional<Platform::Sdk::BillingError>& error);
    void OnInternetConnectionStatusChanged(InternetConnectionState state);
    void OnApplicationFocus(bool focused);

    Platform::Event<StatusType> _onStatusChanged;
    Dependencies _d;
    std::shared_ptr<Bank::ProductsConfig> _productsConfig;
    std::shared_ptr<Bank::BankControllerConfig> _bankControllerConfig;
    Platform::CancellationTokenSource _initializeCancellationTokenSource;
    // A completion source can be completed just once. Holding it in an optional allows there to be
    // none at first, and lets a fresh one take the place of a used one.
    std::optional<Platform::TaskCompletionSource<bool>> _initializeBillingServiceCompletionSource;
    std::optional<Platform::TaskCompletionSource<bool>> _initializationCompletionSource;
    int _initializeTryNumber = 0;
    // Shares its result type with RestorePurchases; the shared pointer lets several awaiters
    // receive one list without copying the transactions.
    std::optional<Platform::TaskCompletionSource<std::shared_ptr<std::vector<Platform::Sdk::BillingTransaction>>>>
        _purchaseRestoreCompletionSource;
    std::optional<Platform::TaskCompletionSource<bool>> _recoverPurchasesCompletionSource;
    std::vector<Platform::Sdk::BillingProductDefinition> _productDefinitions;
    Platform::CancellationTokenSource _lifetimeCancellationSource;
    StatusType _initializationStatus = StatusType::Failed;
    // Kept apart from _initializationStatus, so a restore can begin and end without overwriting
    // what initialisation reported.
    bool _restoreInProgress = false;
    // Starts equal to _initializationStatus, so the two agree before anything has been published.
    StatusType _lastPublishedStatus = StatusType::Failed;
    // Without the store's billing nothing is started: the status stays Failed.
    bool _billingAvailable = false;
    // Members are destroyed in reverse order of declaration, so the subscriptions go before the
    // event, the dependencies and the completion sources above them.
    std::vector<Platform::Subscription> _subscriptions;
    std::unique_ptr<IAccountRestoreFromSubscriptionManager> _accountRestoreFromSubscriptionManager;
};

} // namespace Orvane::Commerce
