/*
 * Manages two sets of credentials, ghost and linked, each a token and a user id in the protected
 * key store; a linked value that has text wins over the ghost one. Start-up reuses a stored token
 * or, after the consent step, creates a ghost account. Linking, deletion, restoring and back-end
 * account checks then fill, move or clear the two sets. Setting either id announces the id now in
 * use to the dependent services, so the order of the setter calls decides what they are told.
 */
#include "src/backend/identity/AuthService.h"

#include "platform/device/DeviceInfo.h"
#include "platform/device/ProtectedKeyStore.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/CreateGhostRequestV2.h"
#include "src/backend/requests/catalogue/DeleteAccountRequest.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/util/Guid.h"

#include <stdexcept>

namespace Orvane::Login {

namespace {

// Null and empty both count as absent throughout this class.
bool HasText(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

} // namespace

AuthService::AuthService(Dependencies d)
    : _client(d.client), _userIdServices(std::move(d.userIdServices)), _analyticsController(d.analyticsController),
      _accountSpecificStorage(d.accountSpecificStorage), _loginServiceSelector(d.loginServiceSelector),
      _gdprController(d.gdprController), _protectedKeyStore(d.protectedKeyStore), _preferences(d.preferences),
      _deviceInfo(d.deviceInfo)
{
}

Platform::Task<> AuthService::StartInitializationAsync(Platform::CancellationToken token)
{
    // Taken before the first suspension: afterwards the service may be gone, and this local copy
    // can still be asked.
    const Platform::CancellationToken alive = Lifetime();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    // A cancelled start leaves without setting a result here.
    if (token.IsCancellationRequested())
        co_return;

    if (HasText(Token())) {
        // On this path the result is set before the id is announced; on the ghost path SetGhostId
        // announces the id first.
        TrySetInitializationResult(true);
        SetUserId(Id());
    } else {
        try {
            // No account is requested until the consent task has completed; if it throws, no ghost
            // is created and the failure becomes the initialization result.
            Platform::Task<> consent = _gdprController.GdprApplyTask();
            co_await consent;
            Platform::Task<> creation = CreateGhostThrowsAsync();
            co_await creation;
            TrySetInitializationResult(true);
        } catch (...) {
            // Once the service's lifetime has ended no member may be touched, so the exception is
            // passed on instead of being recorded.
            if (alive.IsCancellationRequested())
                throw;
            TrySetInitializationException(std::current_exception());
        }
    }
    Platform::Task<bool> initialization = InitializationTask();
    co_await initialization;
}

std::string AuthService::GetDeviceUniqueId() const
{
    return GetDeviceUniqueId(_deviceInfo.DeviceUniqueIdentifier(), _preferences);
}

// Prefers the engine's id, then an id generated earlier, and generates one only when both are
// empty. Storing it makes later calls return the same id.
std::string AuthService::GetDeviceUniqueId(const std::string& engineDeviceId,
                                           StorageSystem::AppPreferences& preferences)
{
    if (!engineDeviceId.empty())
        return engineDeviceId;
    std::string stored = preferences.GetString(DeviceUniqueIdByGuidKey);
    if (!stored.empty())
        return stored;
    std::string generated = NewGuid();
    preferences.SetString(DeviceUniqueIdByGuidKey, generated);
    return generated;
}

// Looks in the protected store first and falls back to plain preferences, moving what it finds
// there. A read can therefore write to both stores.
std::optional<std::string> AuthService::ReadSecure(const char* key) const
{
    std::optional<std::string> value = _protectedKeyStore.Read(key);
    if (HasText(value))
        return value;
    if (!_preferences.HasKey(key))
        return std::nullopt;
    // An earlier install kept it in plain preferences: move it, and leave no copy on disk.
    std::string legacy = _preferences.GetString(key);
    if (legacy.empty()) {
        _preferences.DeleteKey(key);
        _preferences.Save();
        return std::nullopt;
    }
    // The plain copy is deleted only after this write succeeds. On failure the value is still
    // returned and stays in preferences, so the next read tries the move again.
    if (!_protectedKeyStore.Write(key, legacy)) {
        Vessik::LogError(std::string("Unable to move the stored value of ") + key + " into the protected store",
                         LogChannel);
        return legacy;
    }
    _preferences.DeleteKey(key);
    _preferences.Save();
    return legacy;
}

void AuthService::WriteSecure(const char* key, const std::optional<std::string>& value)
{
    // A plain copy left by an earlier install would otherwise come back on the next read.
    if (_preferences.HasKey(key)) {
        _preferences.DeleteKey(key);
        _preferences.Save();
    }
    // Null or empty erases the entry. A failed erase is only logged, while a failed write below
    // throws, so a caller never goes on as if a new credential had been stored.
    if (!HasText(value)) {
        if (!_protectedKeyStore.Delete(key))
            Vessik::LogError(std::string("Unable to delete the stored value of ") + key, LogChannel);
        return;
    }
    if (!_protectedKeyStore.Write(key, *value))
        throw std::runtime_error(std::string("Unable to store the value of ") + key + " in the protected store");
}

std::optional<std::string> AuthService::GhostToken() const
{
    return ReadSecure(AuthServiceGhostTokenKey);
}
void AuthService::SetGhostToken(std::optional<std::string> value)
{
    WriteSecure(AuthServiceGhostTokenKey, value);
}
std::optional<std::string> AuthService::GhostId() const
{
    return ReadSecure(AuthServiceInitialGhostUserId);
}
std::optional<std::string> AuthService::BackendToken() const
{
    return ReadSecure(AuthServiceLinkedTokenKey);
}
void AuthService::SetBackendToken(std::optional<std::string> value)
{
    WriteSecure(AuthServiceLinkedTokenKey, value);
}
std::optional<std::string> AuthService::BackendId() const
{
    return ReadSecure(AuthServiceLinkedUserId);
}

// Announces the id in use, which need not be the one just set: with linked id B stored, setting
// ghost id G announces B again. When no id is left, nothing is announced.
void AuthService::SetGhostId(std::optional<std::string> value)
{
    WriteSecure(AuthServiceInitialGhostUserId, value);
    std::optional<std::string> id = Id();
    if (HasText(id))
        SetUserId(id);
}

// Clearing the linked id makes Id() fall back to the ghost id, so the services are switched back
// to the ghost account if one is stored.
void AuthService::SetBackendId(std::optional<std::string> value)
{
    WriteSecure(AuthServiceLinkedUserId, value);
    std::optional<std::string> id = Id();
    if (HasText(id))
        SetUserId(id);
}

std::optional<std::string> AuthService::Token() const
{
    std::optional<std::string> linked = BackendToken();
    return HasText(linked) ? linked : GhostToken();
}

// Chosen independently of Token(), so token and id belong to the same account only while both
// parts of a set are written and cleared together.
std::optional<std::string> AuthService::Id() const
{
    std::optional<std::string> linked = BackendId();
    return HasText(linked) ? linked : GhostId();
}

std::optional<LoginMethod> AuthService::CurrentLoginMethod() const
{
    // -1 stands for no login method, both as the default for a missing key and as the value
    // SetCurrentLoginMethod writes for null.
    int value = _preferences.GetInt(LoginMethodKey, -1);
    if (value < 0)
        return std::nullopt;
    return static_cast<LoginMethod>(value);
}

void AuthService::SetCurrentLoginMethod(std::optional<LoginMethod> method)
{
    _preferences.SetInt(LoginMethodKey, method ? static_cast<int>(*method) : -1);
}

void AuthService::SetUserId(const std::optional<std::string>& userId)
{
    if (!HasText(userId)) {
        Vessik::LogError("Try Set empty user id, Check Your Logic", LogChannel);
        return;
    }
    for (IUserIdDependentService* service : _userIdServices)
        service->SetUserId(*userId);
}

Platform::Task<std::shared_ptr<Protocol::CreateGhostResponseV2>> AuthService::SendCreateGhostRequest()
{
    // Lives in the coroutine frame, so the request outlasts the awaited send.
    Protocol::CreateGhostRequestV2 request(GetDeviceUniqueId());
    request.showPopupOnFailure = false;
    // The empty override: no Authorization header, and no global listener sees the call.
    Platform::Task<std::shared_ptr<Protocol::CreateGhostResponseV2>> sending =
        request.SendAsync(_client, {}, std::string());
    std::shared_ptr<Protocol::CreateGhostResponseV2> response = co_await sending;
    co_return response;
}

void AuthService::ApplyCreateGhostResponse(const Protocol::CreateGhostResponseV2& response)
{
    // Checked before anything is stored, so a bad answer leaves the existing credentials alone.
    if (response.token.empty())
        throw std::invalid_argument("The ghost account answer carries no token");
    // Stored before the id, because SetGhostId announces the user and a service reacting to that
    // may already need the token.
    SetGhostToken(response.token);
    SetGhostId(response.userId);
    if (_userProfile)
        _userProfile->UpdateAccountInfoExternal(response.accountInfo);
    _analyticsController.SendEvent(GhostUserCreatedEvent);
}

Platform::Task<> AuthService::CreateGhostThrowsAsync()
{
    Platform::Task<std::shared_ptr<Protocol::CreateGhostResponseV2>> sending = SendCreateGhostRequest();
    std::shared_ptr<Protocol::CreateGhostResponseV2> response = co_await sending;
    ApplyCreateGhostResponse(*response);
}

// A login needs a ghost token and no linked token. LinkAccountAsync does not check this itself.
bool AuthService::CanStartLogin() const
{
    if (!HasText(GhostToken())) {
        Vessik::LogError("You need to create a ghost account first, check your logic!!!", LogChannel);
        return false;
    }
    if (HasText(BackendToken())) {
        Vessik::LogError("Account already linked, check your logic!!!", LogChannel);
        return false;
    }
    return true;
}

bool AuthService::HasSeparateGhostId() const
{
    std::optional<std::string> ghostId = GhostId();
    // A ghost id with no linked id counts as separate too, since a value never equals an empty
    // optional.
    return HasText(ghostId) && ghostId != BackendId();
}

// Sends the provider's token to the back end and stores the linked credentials it answers with.
// The ghost set is left in place, and a missing service, a failed send or an empty token throws
// before anything is changed.
Platform::Task<std::shared_ptr<Protocol::AccountInfoResource>> AuthService::LinkAccountAsync(LoginMethod loginMethod,
                                                                                             std::string token)
{
    ILoginService* service = _loginServiceSelector.GetLoginService(loginMethod);
    if (!service)
        throw std::invalid_argument("No sign-in service for the login method " +
                                    std::to_string(static_cast<int>(loginMethod)));
    std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> request = service->GetLinkRequest(token);
    request->showPopupOnFailure = false;
    Platform::Task<std::shared_ptr<Protocol::LoginResponse>> sending = request->SendAsync(_client, {}, std::nullopt);
    std::shared_ptr<Protocol::LoginResponse> response = co_await sending;
    if (response->token.empty())
        throw std::invalid_argument("The login answer carries no token");

    SetBackendToken(response->token);
    SetBackendId(response->userId);
    SetCurrentLoginMethod(loginMethod);
    // Raised last, so handlers find the token, the id and the login method of the new link.
    _onAccountLinked.Invoke();
    co_return response->accountInfo;
}

Platform::Task<> AuthService::DeleteAccountThrowsAsync()
{
    Protocol::DeleteAccountRequest request;
    request.showPopupOnFailure = false;
    Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending = request.SendAsync(_client, {}, std::nullopt);
    // A failed call throws here, so local data and credentials are removed only after the back end
    // has answered.
    co_await sending;
    _accountSpecificStorage.DeleteUserData();
    DeleteLocalUserCredentials();
}

// Without a linked token it clears the ghost set. With one it clears the linked set and keeps a
// ghost that has a different id, so the app falls back to that ghost.
void AuthService::DeleteLocalUserCredentials()
{
    if (!HasText(BackendToken())) {
        SetGhostToken(std::nullopt);
        SetGhostId(std::nullopt);
    } else {
        std::optional<std::string> backendId = BackendId();
        // Equal ids mean both sets hold one account, as after a link found by
        // CheckBackendLoginChange; a ghost copy left behind would keep that account in use.
        if (HasText(backendId) && GhostId() == backendId) {
            SetGhostToken(std::nullopt);
            SetGhostId(std::nullopt);
        }
        SetBackendToken(std::nullopt);
        SetBackendId(std::nullopt);
        SetCurrentLoginMethod(std::nullopt);
    }
    _onLocalCredentialsRemoved.Invoke();
}

// The result points into info and is valid only as long as info is. A missing link time counts as
// 0 and a tie keeps the earlier entry: times 100, none, 250, 250 give the third account.
const Protocol::SocialAccountResource* AuthService::NewestSocialAccount(const Protocol::AccountInfoResource& info)
{
    if (!info.socialAccounts)
        return nullptr;
    const Protocol::SocialAccountResource* newest = nullptr;
    for (const Protocol::SocialAccountResource& account : *info.socialAccounts)
        if (!newest || account.linkedAt.value_or(0) > newest->linkedAt.value_or(0))
            newest = &account;
    return newest;
}

// The match is exact and case-sensitive; any other text is logged and gives no method.
std::optional<LoginMethod> AuthService::FromProviderString(const std::string& provider)
{
    if (provider == "google")
        return LoginMethod::Google;
    if (provider == "apple")
        return LoginMethod::Apple;
    if (provider == "facebook")
        return LoginMethod::Facebook;
    Vessik::LogError("Unknown provider string value: " + provider, LogChannel);
    return std::nullopt;
}

void AuthService::LogOutOf(LoginMethod method)
{
    ILoginService* service = _loginServiceSelector.GetLoginService(method);
    if (!service)
        return;
    try {
        service->LogOut();
    } catch (...) {
        // The provider's own state does not decide the app's credentials.
    }
}

// Compares the stored login method with the account the back end reports and returns true when the
// local credentials were changed. A ghost with a method stored means the link is gone; a non-ghost
// without one, but with a social account, means a link made elsewhere.
bool AuthService::CheckBackendLoginChange(const Protocol::AccountInfoResource& newAccountInfo)
{
    std::optional<LoginMethod> method = CurrentLoginMethod();
    if (newAccountInfo.isGhost) {
        if (!method)
            return false;
        // The back end no longer knows the link: the linked account becomes the ghost.
        LogOutOf(*method);
        // The linked values are copied before they are cleared below. The id and token in use stay
        // the same throughout, as the ghost set already equals the linked one when the fallback
        // begins.
        SetGhostId(BackendId());
        SetGhostToken(BackendToken());
        SetBackendToken(std::nullopt);
        SetBackendId(std::nullopt);
        SetCurrentLoginMethod(std::nullopt);
        return true;
    }
    if (method)
        return false;
    const Protocol::SocialAccountResource* newest = NewestSocialAccount(newAccountInfo);
    if (!newest)
        return false;
    // Linked elsewhere (another device, the web).
    SetBackendId(GhostId());
    // The ghost set is kept as well, so both now hold the same id, and DeleteLocalUserCredentials
    // later clears them together.
    SetBackendToken(GhostToken());
    SetCurrentLoginMethod(FromProviderString(newest->provider));
    return true;
}

// Replaces the current account with a restored one. The answer is checked first, so a bad one
// throws before any sign-out or change.
void AuthService::RecoverUser(const Protocol::LoginResponse& loginData)
{
    if (!loginData.accountInfo || loginData.token.empty())
        throw std::invalid_argument("The restore answer carries no account or no token");

    if (std::optional<LoginMethod> method = CurrentLoginMethod()) {
        LogOutOf(*method);
        SetCurrentLoginMethod(std::nullopt);
    }
    if (loginData.accountInfo->isGhost) {
        // A leftover linked set would win over the restored ghost in Token() and Id(), so it has
        // to go first.
        DeleteLocalUserCredentials();
        SetGhostId(loginData.userId);
        SetGhostToken(loginData.token);
    } else {
        SetBackendId(loginData.userId);
        SetBackendToken(loginData.token);
        // Without any social account in the answer, the login method stays unset, as cleared
        // above.
        if (const Protocol::SocialAccountResource* newest = NewestSocialAccount(*loginData.accountInfo))
            SetCurrentLoginMethod(FromProviderString(newest->provider));
    }
    if (_userProfile)
        _userProfile->UpdateAccountInfoExternal(loginData.accountInfo);
}

} // namespace Orvane::Login
