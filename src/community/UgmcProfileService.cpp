/*
 * Serves the user's community profile from a cache and loads it again once stale. A web view close
 * only ends the cache's validity, while a user change also drops the profile and forgets the load
 * in flight. Neither event is heard until Initialize has run.
 */
#include "src/community/UgmcProfileService.h"

#include "src/backend/identity/UserProfile.h"
#include "src/community/UgmcClientRequest.h"
#include "src/community/WebViewService.h"
#include "src/core/time/ITimeManager.h"

namespace Orvane::Ugmc {

UgmcProfileService::UgmcProfileService(IUgmcClient& client, Login::UserProfile& userProfile, ITimeManager& timeManager,
                                       WebViewService& webViewService)
    : _client(client), _userProfile(userProfile), _timeManager(timeManager), _webViewService(webViewService)
{
}

void UgmcProfileService::Initialize()
{
    _closedSubscription = _webViewService.OnWebViewClosed().Subscribe([this](std::optional<int>) { Invalidate(); });
    _userSubscription = _userProfile.OnUserChanged().Subscribe([this] { OnUserChanged(); });
}

bool UgmcProfileService::HasActualInfo() const
{
    // The comparison is strict, so a copy read exactly at its expiry is already stale.
    return _profile && _cacheExpiresAt > _timeManager.UtcNow();
}

Platform::Task<std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>> UgmcProfileService::RequestUserProfileAsync()
{
    using Result = std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>;
    if (_userProfile.IsGhost())
        return Platform::Task<Result>::FromResult(nullptr);
    if (HasActualInfo())
        return Platform::Task<Result>::FromResult(_profile);
    // A finished request is not reused, so a call after expiry or a failed load sends a new one.
    if (!_currentRequest || _currentRequest->IsCompleted())
        _currentRequest = Load();
    return *_currentRequest;
}

Platform::Task<std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>> UgmcProfileService::Load()
{
    auto request = std::make_shared<Protocol::Ugmc::GetQlUserProfileRequest>();
    Platform::Task<std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>> sending = request->SendAsync(_client);
    const int generation = _userGeneration;
    std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo> profile = co_await sending;
    // Another account signed in meanwhile: this answer is not theirs.
    if (generation != _userGeneration)
        co_return nullptr;
    _profile = profile;
    // Lifetime runs from the answer, not the sending: sent at 0 s and answered at 4 s, the profile
    // is current until 34 s.
    _cacheExpiresAt = _timeManager.UtcNow() + CacheLifetime;
    _onUserProfileLoaded.Invoke();
    co_return profile;
}

void UgmcProfileService::OnUserChanged()
{
    ++_userGeneration;
    _profile.reset();
    // Without this, the new account's first call would join the former account's load.
    _currentRequest.reset();
    Invalidate();
}

void UgmcProfileService::Invalidate()
{
    // The profile itself stays, so Profile() can return a stale copy while HasActualInfo() is
    // false.
    _cacheExpiresAt = DateTime::MinValue();
    _onUserProfileInvalidated.Invoke();
}

} // namespace Orvane::Ugmc
