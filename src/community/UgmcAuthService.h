#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class ProtectedKeyStore;
}

namespace Orvane::Login {
class AuthService;
class UserProfile;
} // namespace Orvane::Login

namespace Orvane::Ugmc {

class IUgmcClient;

// Keeps the community token valid for the current account: issued in exchange for the content
// back end's token, kept with the account id it was issued for in the protected key store, and
// dropped on a user change, a retry of failed requests or the removal of local credentials.
class UgmcAuthService final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "UgmcAuthService";
    static constexpr std::string_view UgmcAuthTokenKey = "UgmcAuthTokenKey";
    static constexpr std::string_view CachedUserIdKey = "CachedUserIdKey";
    static constexpr std::string_view GenerateTokenUrl = "/ql-token/generateToken";

    UgmcAuthService(Login::AuthService& authService, IUgmcClient& client, Login::UserProfile& userProfile,
                    Platform::ProtectedKeyStore& keyStore);

    void Initialize() override;
    void Dispose() override;

    // A valid community token; fails when none can be obtained.
    Platform::Task<std::string> GetToken(Platform::CancellationToken cancellationToken = {});

private:
    Platform::Task<> EnsureTokenIsValid(Platform::CancellationToken cancellationToken);
    Platform::Task<> RequestTokenOnce(Platform::CancellationToken cancellationToken);
    bool IsTokenValid() const;
    std::optional<std::string> Token() const;
    int CachedUserId() const;
    void InvalidateToken();
    void ClearCachedData();

    Login::AuthService& _authService;
    IUgmcClient& _client;
    Login::UserProfile& _userProfile;
    Platform::ProtectedKeyStore& _keyStore;
    std::optional<Platform::Task<>> _currentRequest;
    Platform::Subscription _reloadSubscription;
    Platform::Subscription _userChangedSubscription;
    Platform::Subscription _credentialsRemovedSubscription;
};

} // namespace Orvane::Ugmc
