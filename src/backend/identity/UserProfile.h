/*
 * Declares the holder of the current account record, which serves as the source of the user id for
 * storage and of change events for the rest of the program. Its getters read one shared record
 * that is null until the first account info arrives. Refreshes and externally supplied records
 * replace that record, while the balance updates edit it in place. Login method and origin name
 * come from AuthService instead, so they do not depend on the record.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/backend/identity/LoginMethod.h"
#include "src/backend/records/AccountInfoResource.h"
#include "src/backend/records/IBalanceData.h"
#include "src/backend/records/IBalancesProvider.h"
#include "src/backend/records/responses/GetInfoResponseV2.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/core/storage/ICurrentUserIdProvider.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
class ICrashReporter;
}

namespace Orvane::Login {

class AuthService;

// The current account as the back end last described it, and what changed about it.
// Before the first account info every property reads a neutral value (0, "", false).
class UserProfile : public AsyncInitializationServiceBase,
                    public IUserProfile,
                    public StorageSystem::ICurrentUserIdProvider {
public:
    static constexpr std::string_view LogChannel = "UserProfile";
    using Balances = std::map<std::string, int>;

    // Both references are kept and must outlive the profile; the crash reporter may be null.
    UserProfile(AuthService& authService, Protocol::IGameClient& client, Platform::Sdk::ICrashReporter* crashReporter);
    ~UserProfile() override;

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    // 0 stands for no account yet, so callers that need to tell the difference should ask
    // IsInitialized.
    int Id() const { return _accountInfo ? _accountInfo->id : 0; }
    int GetCurrentUserId() const override { return Id(); }
    std::string AvatarUrl() const { return _accountInfo ? _accountInfo->avatarUrl : std::string(); }
    std::string Name() const { return _accountInfo ? _accountInfo->name : std::string(); }
    std::string Email() const { return _accountInfo ? _accountInfo->email : std::string(); }
    std::string Locale() const { return _accountInfo ? _accountInfo->locale : std::string(); }
    std::string GhostId() const { return _accountInfo ? _accountInfo->ghostId : std::string(); }
    bool IsGhost() const { return _accountInfo && _accountInfo->isGhost; }
    int Balance() const;
    int AdPassBalance() const;
    bool HasSubscription() const { return false; }
    std::optional<LoginMethod> CurrentLoginMethod() const;
    // The login method's name, absent without a method or for a value that LoginMethodName does
    // not know.
    std::optional<std::string> OriginName() const;
    std::optional<std::int64_t> SocialAccountLinkedAt() const;
    std::optional<std::int64_t> RegisteredAt() const { return _accountInfo ? _accountInfo->createdAt : std::nullopt; }
    // Tells whether an account record is held, not whether the initialization task has finished; a
    // record supplied from outside makes it true as well.
    bool IsInitialized() const { return _accountInfo != nullptr; }
    // The reference follows later replacements. Copying the pointer pins one record, yet
    // UpdateBalance can still change the balances inside it.
    const std::shared_ptr<Protocol::AccountInfoResource>& AccountInfo() const { return _accountInfo; }

    // Fire and forget; onComplete gets whether the refresh succeeded.
    void UpdateAccountInfo(std::function<void(bool)> onComplete = nullptr);
    // Turns a failure of the refresh into false, where UpdateAccountInfoThrowsAsync lets the
    // exception reach the awaiting caller.
    Platform::Task<bool> UpdateAccountInfoAsync();
    Platform::Task<> UpdateAccountInfoThrowsAsync(Platform::CancellationToken token, bool showPopupOnFailure);
    // Fetches the account without touching this profile; a caller may supply another back-end
    // token for this one request.
    Platform::Task<std::shared_ptr<Protocol::GetInfoResponseV2>>
    SendAccountInfoRequestAsync(Platform::CancellationToken token, bool showPopupOnFailure,
                                std::optional<std::string> backendTokenOverride);

    void UpdateAccountInfoExternal(std::shared_ptr<Protocol::AccountInfoResource> newAccountInfo);
    // A null record is logged and ignored. Passing the very record already held compares it with
    // itself, so edits made to it beforehand go unnoticed by the balance and field comparisons.
    void UpdateUserData(std::shared_ptr<Protocol::AccountInfoResource> newAccountInfo);
    bool IsProfilePageChanged(const Protocol::AccountInfoResource& newAccountInfo) const;
    // Maps compared by content; an absent map equals only another absent one.
    static bool ValueEquals(const Balances* a, const Balances* b,
                            const std::function<bool(int, int)>& comparer = nullptr);

    // Sets coins and ad passes and raises the balance event each time; needs an account record,
    // otherwise it logs an error.
    void UpdateBalance(const Protocol::IBalanceData* balanceData);
    // Takes over the provider's complete map and raises the event if its content differs from the
    // current one. It also needs an account record.
    void UpdateBalance(const Protocol::IBalancesProvider* balancesProvider);

    Platform::Event<>& OnUserChanged() override { return _onUserChanged; }
    // Raised by UpdateUserData when the balance maps differ and by both UpdateBalance overloads.
    Platform::Event<>& OnBalanceUpdated() { return _onBalanceUpdated; }
    // Raised from UpdateUserData, also for changes in balances or credentials alone; the
    // UpdateBalance overloads do not raise it.
    Platform::Event<>& OnProfilePageUpdated() { return _onProfilePageUpdated; }

private:
    // The current balances, absent without an account info; an empty map counts as absent,
    // as the record cannot tell a missing map from an empty one.
    const Balances* CurrentBalances() const;
    static const Balances* BalancesOf(const Protocol::AccountInfoResource& info);
    int BalanceOf(std::string_view key) const;

    AuthService& _authService;
    Protocol::IGameClient& _client;
    Platform::Sdk::ICrashReporter* _crashReporter;
    // Null until the first account info. Shared with callers through AccountInfo, and edited in
    // place by UpdateBalance.
    std::shared_ptr<Protocol::AccountInfoResource> _accountInfo;
    Platform::Event<> _onBalanceUpdated;
    Platform::Event<> _onProfilePageUpdated;
    Platform::Event<> _onUserChanged;
};

} // namespace Orvane::Login
