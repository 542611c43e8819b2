/*
 * Hands out the community token from the key store and fetches a new one when the stored one does
 * not fit the current user. GetToken checks the stored pair of token and user id, requests a token
 * if the check fails, and reads the result back from the store. Initialize subscribes to the
 * events that drop the token, so it has to run before those events matter.
 */
#include "src/community/UgmcAuthService.h"

#include "platform/device/ProtectedKeyStore.h"
#include "src/backend/client/HttpMethod.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/community/IUgmcClient.h"

#include <charconv>
#include <stdexcept>

namespace Orvane::Ugmc {

UgmcAuthService::UgmcAuthService(Login::AuthService& authService, IUgmcClient& client, Login::UserProfile& userProfile,
                                 Platform::ProtectedKeyStore& keyStore)
    : _authService(authService), _client(client), _userProfile(userProfile), _keyStore(keyStore)
{
}

void UgmcAuthService::Initialize()
{
    _reloadSubscription = _client.OnReloadFailedRequests().Subscribe([this] { InvalidateToken(); });
    _userChangedSubscription = _userProfile.OnUserChanged().Subscribe([this] { InvalidateToken(); });
    _credentialsRemovedSubscription =
        _authService.OnLocalCredentialsRemoved().Subscribe([this] { ClearCachedData(); });
}

void UgmcAuthService::Dispose()
{
    _reloadSubscription.Reset();
    _userChangedSubscription.Reset();
    _credentialsRemovedSubscription.Reset();
}

Platform::Task<std::string> UgmcAuthService::GetToken(Platform::CancellationToken cancellationToken)
{
    co_await EnsureTokenIsValid(std::move(cancellationToken));
    co_return Token().value_or(std::string());
}

Platform::Task<> UgmcAuthService::EnsureTokenIsValid(Platform::CancellationToken cancellationToken)
{
    if (IsTokenValid())
        co_return;
    // Callers that arrive while a request is running join it, so five calls at once lead to one
    // token request.
    if (!_currentRequest || _currentRequest->IsCompleted())
        _currentRequest = RequestTokenOnce(std::move(cancellationToken));
    // A local copy of the task, since another caller may replace the member while this one is
    // waiting.
    Platform::Task<> request = *_currentRequest;
    co_await request;
    // A finished request is not enough: with a user id of 0 even a fresh token does not count as
    // valid.
    if (!IsTokenValid())
        throw std::logic_error("Ugmc token is not valid");
}

Platform::Task<> UgmcAuthService::RequestTokenOnce(Platform::CancellationToken cancellationToken)
{
    // Without the account's token the community client would come back here for a token.
    const std::optional<std::string> backendToken = _authService.Token();
    if (!backendToken || backendToken->empty())
        throw std::logic_error("Failed to generate ugmc token: no account token");

    Platform::Task<Protocol::NetworkResponse> sending =
        _client.SendRequest(Network::HttpMethod::Get, std::string(GenerateTokenUrl), {}, false,
                            std::move(cancellationToken), backendToken, std::nullopt);
    const Protocol::NetworkResponse response = co_await sending;
    // The client already throws on a failed status, so this catches successful answers without a
    // token, such as a 204 or an empty 200.
    if (response.statusCode != 200 || response.text.empty())
        throw std::logic_error("Failed to generate ugmc token, status = " + std::to_string(response.statusCode));
    _keyStore.Write(std::string(UgmcAuthTokenKey), response.text);
    _keyStore.Write(std::string(CachedUserIdKey), std::to_string(_userProfile.Id()));
}

bool UgmcAuthService::IsTokenValid() const
{
    const std::optional<std::string> token = Token();
    const int userId = _userProfile.Id();
    // The id ties the token to its account: a token stored for user 41 is refused for user 42. Id
    // 0 is ruled out separately, because a missing cached id also reads as 0 and would match.
    return token && !token->empty() && userId != 0 && CachedUserId() == userId;
}

std::optional<std::string> UgmcAuthService::Token() const
{
    return _keyStore.Read(std::string(UgmcAuthTokenKey));
}

int UgmcAuthService::CachedUserId() const
{
    const std::optional<std::string> text = _keyStore.Read(std::string(CachedUserIdKey));
    int id = 0;
    // Text that does not start with a number, or one too large for an int, leaves the id at 0.
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), id);
    return id;
}

void UgmcAuthService::InvalidateToken()
{
    // Removing the token alone is enough to fail IsTokenValid; the next successful request
    // rewrites both entries.
    _keyStore.Delete(std::string(UgmcAuthTokenKey));
}

void UgmcAuthService::ClearCachedData()
{
    _keyStore.Delete(std::string(UgmcAuthTokenKey));
    _keyStore.Delete(std::string(CachedUserIdKey));
}

} // namespace Orvane::Ugmc
