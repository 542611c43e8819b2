#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/IClock.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/responses/LoginResponse.h"
#include "src/commerce/IAccountRestoreFromSubscriptionManager.h"
#include "src/commerce/TransactionData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}

namespace Orvane::Commerce {

// Turns the validation of a store subscription that belongs to another account into a restore
// token and switches the device to the account that owns the subscription.
class AccountRestoreFromSubscriptionManager final : public IAccountRestoreFromSubscriptionManager {
public:
    static constexpr std::string_view LogChannel = "AccountRestoreFromSubscriptionManager";
    // A run gives up after this many tries of one stage, or this long in all, offline waits
    // included: the bank stays Busy for as long as a run lasts.
    static constexpr int MaxTriesPerStage = 5;
    static constexpr double MaxRunMs = 60000;

    enum class TokenResult { Failed = 0, TokenReceived = 1, TokenNotRequired = 2 };

    struct Dependencies {
        // Validates the transaction with the validation service; throws NetworkException.
        std::function<Platform::Task<std::pair<TokenResult, std::optional<std::string>>>(TransactionData,
                                                                                         Platform::CancellationToken)>
            fetchToken;
        // Sends the restore request without the failed-request popup; throws NetworkException.
        std::function<Platform::Task<std::shared_ptr<Protocol::LoginResponse>>(std::string token,
                                                                               Platform::CancellationToken)>
            sendRestore;
        // Stores the answer's credentials and applies its account; throws on an unusable answer.
        std::function<void(const Protocol::LoginResponse&)> recoverUser;
        // The device is signed in with a linked login, not only its ghost account.
        std::function<bool()> isAccountLinked;
        StorageSystem::AccountSpecificStorage& accountSpecificStorage;
        std::function<Platform::Task<>(Platform::CancellationToken)> waitForAnyConnection;
        // One connectivity check without popup.
        std::function<Platform::Task<>()> checkInternetConnection;
        std::function<bool()> hasAnyConnection;
        const Platform::IClock& clock;
    };

    explicit AccountRestoreFromSubscriptionManager(Dependencies dependencies);

    Platform::Task<bool> TryRestoreAccount(Platform::Sdk::BillingTransaction transaction,
                                           Platform::CancellationToken token) override;

    static double CalculateDelayForAttempt(int attempt);
    // The restore request over the content client, without the failed-request popup.
    static Platform::Task<std::shared_ptr<Protocol::LoginResponse>>
    SendRestoreRequest(Protocol::IGameClient* client, std::string token, Platform::CancellationToken cancellation);

private:
    static Platform::Task<bool> Restore(AccountRestoreFromSubscriptionManager* self,
                                        Platform::Sdk::BillingTransaction transaction,
                                        Platform::CancellationToken token);
    static Platform::Task<> DelayWithBackoff(AccountRestoreFromSubscriptionManager* self,
                                             Platform::CancellationToken token);

    Dependencies _d;
    int _retryAttempt = 0;
};

} // namespace Orvane::Commerce
