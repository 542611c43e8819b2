#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/responses/CheckPvsStatusResponse.h"
#include "src/backend/records/responses/GetApplovinStatusResponse.h"
#include "src/commerce/cashier/ICashierService.h"
#include "src/core/config/records/CashierServiceConfig.h"
#include "src/core/time/InternetConnectionState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {
class UiBlocker;
class UniversalPopupHelper;
} // namespace Orvane
namespace Orvane::Login {
class UserProfile;
} // namespace Orvane::Login
namespace Orvane::Protocol {
struct CommerceStatusResource;
} // namespace Orvane::Protocol

namespace Orvane::Commerce {

class IBankNotifier;
class ICountersManager;
class ISubscriptionsReceiver;

// After a successful validation, asks the content back end a few times with growing pauses
// whether it has credited the purchase, and hands its answer to the bank notifier. Confirms
// rewarded ads the same way and credits them itself.
class CashierService final : public ICashierService, public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "CashierService";
    enum class RequestResult { Success = 0, NoInternet = 1, Cancelled = 2, FailedAfterAllRetries = 3, EmptyResult = 4 };

    // A named record rather than a pair: clang 14 with UBSan cannot build a coroutine that
    // returns a pair holding these responses.
    template <class TResponse>
    struct Polled {
        RequestResult result = RequestResult::FailedAfterAllRetries;
        std::shared_ptr<TResponse> response;
    };

    struct Dependencies {
        Protocol::IGameClient& client;
        UiBlocker& uiBlocker;
        UniversalPopupHelper& universalPopupHelper;
        ICountersManager& countersManager;
        Login::UserProfile& userProfile;
        std::shared_ptr<Cashier::CashierServiceConfig> config;
        Platform::Event<InternetConnectionState>& connectionChanged;
        IBankNotifier& bankNotifier;
        ISubscriptionsReceiver& subscriptionsReceiver;
    };

    explicit CashierService(Dependencies dependencies);
    ~CashierService() override;
    CashierService(const CashierService&) = delete;
    CashierService& operator=(const CashierService&) = delete;

    void Initialize() override;
    void Dispose() override;

    void ProcessBankTransaction(TransactionData transaction) override;
    Platform::Task<> ProcessAdRewards(std::string placementId, std::string auctionId) override;

    // One request after each pause until an answer arrives. An answer counts whatever the
    // connectivity check last said: it proves the connection.
    static Platform::Task<Polled<Protocol::Pvs::CheckPvsStatusResponse>>
    RequestTransactionStatus(Protocol::IGameClient* client, std::string transactionId, std::vector<float> delaysSeconds,
                             Platform::CancellationToken token);
    static Platform::Task<Polled<Protocol::GetApplovinStatusResponse>>
    RequestApplovinStatus(Protocol::IGameClient* client, std::string auctionId, std::vector<float> delaysSeconds,
                          Platform::CancellationToken token);

private:
    // Sends once; true for an answer with data. Throws what the request throws.
    using SendOnce = std::function<Platform::Task<bool>(Platform::CancellationToken)>;
    static Platform::Task<RequestResult> Poll(SendOnce send, std::vector<float> delaysSeconds,
                                              Platform::CancellationToken token);
    static Platform::Task<> RunBankTransaction(CashierService* self, TransactionData transaction,
                                               Platform::CancellationToken token);
    static Platform::Task<> RunAdReward(CashierService* self, std::string placementId, std::string auctionId,
                                        Platform::CancellationToken token);
    // The answer's balances, when it has any: nothing is worked out on the device.
    void TakeBalances(const Protocol::CommerceStatusResource* data) const;
    std::vector<float> Delays() const;
    void OnConnectionChanged(InternetConnectionState state);

    Dependencies _d;
    Platform::CancellationTokenSource _cancellationTokenSource;
    std::vector<TransactionData> _unprocessedTransactions;
    std::vector<TransactionData> _retryTransactions;
    Platform::Subscription _connectionSubscription;
};

} // namespace Orvane::Commerce
