#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/community/UgmcRecords.h"
#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Orvane {
class ITimeManager;
class WebViewService;
namespace Login {
class UserProfile;
}
} // namespace Orvane

namespace Orvane::Ugmc {

class IUgmcClient;

// A short-lived copy of the signed-in user's community profile. Any web view close makes it
// stale, since the pages may have changed it; another account drops it at once.
class UgmcProfileService final : public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "UgmcProfileService";
    static constexpr TimeSpan CacheLifetime = TimeSpan::FromSeconds(30);

    UgmcProfileService(IUgmcClient& client, Login::UserProfile& userProfile, ITimeManager& timeManager,
                       WebViewService& webViewService);

    void Initialize() override;

    // Null for a ghost account (nothing sent); the cached profile while it is current; else
    // the load in flight, shared by every caller, null when the account changed before it
    // answered. Fails with the transport's exception.
    Platform::Task<std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>> RequestUserProfileAsync();

    const std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>& Profile() const { return _profile; }
    bool HasActualInfo() const;

    Platform::Event<>& OnUserProfileLoaded() { return _onUserProfileLoaded; }
    Platform::Event<>& OnUserProfileInvalidated() { return _onUserProfileInvalidated; }

private:
    Platform::Task<std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>> Load();
    void Invalidate();
    void OnUserChanged();

    IUgmcClient& _client;
    Login::UserProfile& _userProfile;
    ITimeManager& _timeManager;
    WebViewService& _webViewService;
    std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo> _profile;
    DateTime _cacheExpiresAt = DateTime::MinValue();
    std::optional<Platform::Task<std::shared_ptr<Protocol::Ugmc::QlUserProfileInfo>>> _currentRequest;
    Platform::Event<> _onUserProfileLoaded;
    Platform::Event<> _onUserProfileInvalidated;
    // Counts account changes, so that a load for the former account does not fill the cache.
    int _userGeneration = 0;
    Platform::Subscription _closedSubscription;
    Platform::Subscription _userSubscription;
};

} // namespace Orvane::Ugmc
