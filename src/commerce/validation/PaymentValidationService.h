#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/commerce/IPaymentValidationService.h"
#include "src/commerce/validation/PaymentValidationData.h"
#include "src/commerce/validation/PmtClientValidationResponseJson.h"
#include "src/core/time/InternetConnectionState.h"
#include "src/core/util/DateTime.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {
class ITimeManager;
class UiBlocker;
} // namespace Orvane
namespace Orvane::Analytics {
class IAnalyticsController;
class IAdvertisingIdController;
} // namespace Orvane::Analytics
namespace Orvane::Bank {
struct ProductsConfig;
} // namespace Orvane::Bank
namespace Orvane::Login {
class IUserProfile;
} // namespace Orvane::Login
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
class ICurrentUserIdProvider;
} // namespace Orvane::StorageSystem

namespace Orvane::Commerce {

class ICashierService;
class IBankNotifier;

// Stores every purchased store transaction for its account and sends it to the validation
// service until a final answer; a success goes to the cashier, failures to the bank notifier.
// The queue survives restarts; validated transactions are remembered for 30 days.
class PaymentValidationService final : public IPaymentValidationService,
                                       public Platform::IInitializable,
                                       public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "PaymentValidationService";
    static constexpr int NotifyUserTryCount = 3;
    static constexpr int TriesDelaySeconds[] = {0, 4, 8, 300};
    static constexpr std::chrono::milliseconds Timeout{10000};

    enum class JwtTokenFetchResult { Failed = 0, TokenReceived = 1, TokenNotRequired = 2 };

    using Transport = std::function<Platform::Task<Platform::HttpResponse>(Platform::HttpRequest request,
                                                                           Platform::CancellationToken token)>;

    // What "clientPayload" and "clientMeta" tell the service about the install.
    struct ClientInfo {
        std::function<std::string()> appsflyerId;
        Analytics::IAdvertisingIdController& advertisingId;
        // The device language's English name.
        std::string systemLanguage;
        std::function<std::optional<std::string>()> appLanguage;
        std::string appVersion;
    };

    struct Dependencies {
        StorageSystem::AccountSpecificStorage& storage;
        const StorageSystem::ICurrentUserIdProvider& currentUser;
        Login::IUserProfile& userProfile;
        ICashierService& cashier;
        ITimeManager& timeManager;
        UiBlocker& uiBlocker;
        std::function<bool()> hasAnyConnection;
        Platform::Event<InternetConnectionState>& connectionChanged;
        IBankNotifier& bankNotifier;
        Analytics::IAnalyticsController& analytics;
        // The attribution service's purchase event.
        std::function<void(const TransactionData&)> sendAfPurchaseEvent;
        std::shared_ptr<Bank::ProductsConfig> productsConfig;
        std::string pvsUrl;
        std::string projectId;
        ClientInfo client;
        Transport transport;
    };

    struct ValidationAnswer {
        PmtClientValidationResponseJson record;
        Platform::HttpHeaders headers;
    };

    explicit PaymentValidationService(Dependencies dependencies);
    ~PaymentValidationService() override;
    PaymentValidationService(const PaymentValidationService&) = delete;
    PaymentValidationService& operator=(const PaymentValidationService&) = delete;

    void Initialize() override;
    void Dispose() override;

    void ValidateTransactions(const std::vector<TransactionData>& transactions) override;
    void ResetTimeouts() override;
    bool IsStoredOrValidated(const TransactionData& transaction) const override;

    // One validation outside the queue, for the restore token of a store subscription. A failed
    // request is the task's exception.
    Platform::Task<std::pair<JwtTokenFetchResult, std::optional<std::string>>>
    TryFetchJwtTokenForTransaction(TransactionData transaction, Platform::CancellationToken token);

    // The multipart fields of a validation request, in their order.
    std::vector<Platform::HttpFormPart> BuildForm(const StoredTransaction& transaction) const;

private:
    struct TransactionQueueItem {
        StoredTransaction transaction;
        int tryCount = 0;
        DateTime nextTryTimeStamp;
    };

    void LoadAccountData();
    PaymentValidationData* DataOf(int userId);
    void ClearOldValidations(PaymentValidationData& data);
    bool IsValidated(const std::string& id) const;
    bool TryAddTransaction(const TransactionData& transaction);
    void AddTransactionToQueue(const StoredTransaction& transaction, int tryCount);
    DateTime GetNextTryTimeStamp(int tryCount) const;
    void RunValidation();
    void ReleaseBlocker();
    bool HoldsBlocker() const;
    bool AnythingStored() const;
    void FinalizeTransaction(const StoredTransaction& transaction, const PmtClientValidationResponseJson& answer);
    void HandOff(const StoredTransaction& transaction, const PmtClientValidationResponseJson& answer);
    void Act(const TransactionQueueItem& item, const ValidationAnswer& answer);
    void OnRequestFailed(const TransactionQueueItem& item, std::string_view reason, bool& stop);
    void OnConnectionChanged();

    static Platform::Task<> ValidationRoutine(PaymentValidationService* self, Platform::CancellationToken token);
    static Platform::Task<ValidationAnswer> SendValidationRequest(PaymentValidationService* self,
                                                                  StoredTransaction transaction,
                                                                  Platform::CancellationToken token);
    static Platform::Task<std::pair<JwtTokenFetchResult, std::optional<std::string>>>
    FetchJwt(PaymentValidationService* self, TransactionData transaction, Platform::CancellationToken token);

    Dependencies _d;
    // Each account's record, kept while the storage lives, so a transaction of an account
    // that is no longer signed in is still finalised in its own save data.
    std::map<int, PaymentValidationData*> _dataByUser;
    // Stand-ins for records the storage could not hand out.
    std::vector<std::unique_ptr<PaymentValidationData>> _unreadableData;
    bool _isValidationRunning = false;
    std::vector<TransactionQueueItem> _transactionQueue;
    Platform::CancellationTokenSource _cancellationTokenSource;
    bool _isSilent = false;
    std::optional<StoredTransaction> _currentlyProcessedTransaction;
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Orvane::Commerce
