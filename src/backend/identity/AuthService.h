#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/identity/IAuthService.h"
#include "src/backend/identity/LoginMethod.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/records/AccountInfoResource.h"
#include "src/backend/records/responses/CreateGhostResponseV2.h"
#include "src/backend/records/responses/LoginResponse.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IGdprController.h"
#include "src/engagement/IUserIdDependentService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class DeviceInfo;
class ProtectedKeyStore;
} // namespace Platform

namespace Orvane::StorageSystem {
class AccountSpecificStorage;
class AppPreferences;
} // namespace Orvane::StorageSystem

namespace Orvane::Login {

class UserProfile;

// The credentials the app talks to the content back end with: the device's ghost account,
// created at start once the consent step is done, and an optional linked social login.
// Tokens and user ids live in the protected key store only; every property reads it afresh.
class AuthService : public AsyncInitializationServiceBase, public IAuthService {
public:
    static constexpr std::string_view LogChannel = "AuthService";
    static constexpr const char* AuthServiceGhostTokenKey = "AuthServiceGhostTokenKey";
    static constexpr const char* AuthServiceInitialGhostUserId = "AuthServiceInitialGhostUserId";
    static constexpr const char* AuthServiceLinkedTokenKey = "AuthServiceLinkedTokenKey";
    static constexpr const char* AuthServiceLinkedUserId = "AuthServiceLinkedUserId";
    static constexpr const char* LoginMethodKey = "AuthService.LoginMethod";
    static constexpr const char* DeviceUniqueIdByGuidKey = "DeviceUniqueIdByGuidKey";
    static constexpr const char* GhostUserCreatedEvent = "ghost_user_created";

    struct Dependencies {
        Protocol::IGameClient& client;
        std::vector<IUserIdDependentService*> userIdServices;
        Analytics::IAnalyticsController& analyticsController;
        StorageSystem::AccountSpecificStorage& accountSpecificStorage;
        LoginServiceSelector& loginServiceSelector;
        Analytics::IGdprController& gdprController;
        Platform::ProtectedKeyStore& protectedKeyStore;
        StorageSystem::AppPreferences& preferences;
        const Platform::DeviceInfo& deviceInfo;
    };

    explicit AuthService(Dependencies dependencies);

    // The user profile registers itself here (the two services need each other).
    void SetUserProfile(UserProfile* userProfile) { _userProfile = userProfile; }

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    // The engine's device id, else the stored generated one, else a new random UUID (stored).
    std::string GetDeviceUniqueId() const override;
    static std::string GetDeviceUniqueId(const std::string& engineDeviceId, StorageSystem::AppPreferences& preferences);

    std::optional<std::string> GhostToken() const;
    void SetGhostToken(std::optional<std::string> value);
    std::optional<std::string> GhostId() const;
    void SetGhostId(std::optional<std::string> value);
    std::optional<std::string> BackendToken() const;
    void SetBackendToken(std::optional<std::string> value);
    std::optional<std::string> BackendId() const;
    void SetBackendId(std::optional<std::string> value);

    std::optional<std::string> Token() const override;
    std::optional<std::string> Id() const override;
    bool IsAuthorized() const { return Token().has_value(); }
    bool IsAccountLinked() const { return BackendToken().has_value(); }
    bool IsGhostAccountExists() const { return GhostToken().has_value(); }

    std::optional<LoginMethod> CurrentLoginMethod() const;
    void SetCurrentLoginMethod(std::optional<LoginMethod> method);

    bool CanStartLogin() const;
    bool HasSeparateGhostId() const;
    Platform::Task<std::shared_ptr<Protocol::AccountInfoResource>> LinkAccountAsync(LoginMethod loginMethod,
                                                                                    std::string token);
    Platform::Task<> DeleteAccountThrowsAsync();
    void DeleteLocalUserCredentials();
    bool CheckBackendLoginChange(const Protocol::AccountInfoResource& newAccountInfo);
    // Throws std::invalid_argument, changing nothing, for an answer without token or account.
    void RecoverUser(const Protocol::LoginResponse& loginData);
    Platform::Task<std::shared_ptr<Protocol::CreateGhostResponseV2>> SendCreateGhostRequest();
    // Throws std::invalid_argument, storing nothing, for an answer without token.
    void ApplyCreateGhostResponse(const Protocol::CreateGhostResponseV2& response);

    static std::optional<LoginMethod> FromProviderString(const std::string& provider);

    Platform::Event<>& OnAccountLinked() { return _onAccountLinked; }
    Platform::Event<>& OnLocalCredentialsRemoved() { return _onLocalCredentialsRemoved; }

private:
    Platform::Task<> CreateGhostThrowsAsync();
    void SetUserId(const std::optional<std::string>& userId);
    void LogOutOf(LoginMethod method);
    // The most recently linked social account (an absent time counts as 0, the first wins a tie).
    static const Protocol::SocialAccountResource* NewestSocialAccount(const Protocol::AccountInfoResource& info);

    std::optional<std::string> ReadSecure(const char* key) const;
    void WriteSecure(const char* key, const std::optional<std::string>& value);

    Protocol::IGameClient& _client;
    std::vector<IUserIdDependentService*> _userIdServices;
    Analytics::IAnalyticsController& _analyticsController;
    StorageSystem::AccountSpecificStorage& _accountSpecificStorage;
    LoginServiceSelector& _loginServiceSelector;
    Analytics::IGdprController& _gdprController;
    Platform::ProtectedKeyStore& _protectedKeyStore;
    StorageSystem::AppPreferences& _preferences;
    const Platform::DeviceInfo& _deviceInfo;
    UserProfile* _userProfile = nullptr;
    Platform::Event<> _onAccountLinked;
    Platform::Event<> _onLocalCredentialsRemoved;
};

} // namespace Orvane::Login
