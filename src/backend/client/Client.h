#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/client/GenericListeners.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/core/util/Version.h"
#include "src/backend/identity/IAuthService.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IAppsFlyerManager.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class DeviceInfo;
}

namespace Orvane::Network {

// The one sender of content back-end calls: adds the device, language, authorization and
// attribution headers, and turns completions into results, NetworkException or the app-wide
// reactions (account deleted, subscription required, app too old, failed-request popup).
class Client final : public Protocol::IGameClient, public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "Client";
    static constexpr std::string_view MinAppVersionHeaderName = "x-min-app-version";
    static constexpr std::string_view UnauthenticatedMessageName = "Unauthenticated.";
    static constexpr std::string_view AnalyticsSessionHeaderName = "x-asession";
    static constexpr std::string_view UserCountryHeaderName = "x-ipcountry";
    static constexpr std::string_view SentryIdHeaderName = "X-Sentry-ID";
    static constexpr std::string_view AppsflyerIdHeaderName = "X-AppsFlyer-ID";
    static constexpr std::string_view AndroidGaidHeaderName = "X-GAID";
    static constexpr std::string_view CloudflareRayIdHeaderName = "Cf-Ray";
    static constexpr std::string_view LocaleHeaderName = "X-Locale";
    static constexpr std::string_view DeviceIdHeaderName = "X-Device-ID";
    static constexpr std::string_view AuthorizationHeaderName = "Authorization";
    static constexpr int NotFoundStatusCode = 404;
    // Written in place of credential values in logged addresses.
    static constexpr std::string_view CredentialMask = "***";

    Client(Platform::HttpClient& httpClient, const Platform::DeviceInfo& deviceInfo,
           Localization::ILocalizationManager& localizationManager, Login::IAuthService& authService,
           Analytics::IAnalyticsController& analyticsController, Login::IUserProfile& userProfile,
           ServerEndpointsConfig& serverEndpointsConfig, Analytics::IAppsFlyerManager& appsFlyerManager,
           Analytics::IAdvertisingIdController& advertisingIdController);
    // Calls stopped for good are dropped with the client, their awaiters unresumed; other
    // pending calls end as cancelled.
    ~Client() override;

    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Initialize() override;
    void Dispose() override;
    Platform::CancellationToken Lifetime() const override { return _lifetime.Token(); }

    Platform::Event<>& OnReloadFailedRequests() override { return _onReloadFailedRequests; }
    Platform::Event<int>& OnShowRequestErrorPopup() { return _onShowRequestErrorPopup; }
    Platform::Event<Version>& OnShowUnsupportedVersionPopup() { return _onShowUnsupportedVersionPopup; }
    Platform::Event<>& OnAccountDeleted() { return _onAccountDeleted; }
    Platform::Event<>& OnSubscriptionRequired() { return _onSubscriptionRequired; }

    Platform::Task<Protocol::NetworkResponse> SendRequest(HttpMethod method, std::string url,
                                                          Protocol::RequestHeaders headers, bool showPopupOnFailure,
                                                          Platform::CancellationToken token,
                                                          std::optional<std::string> backendTokenOverride,
                                                          std::optional<std::string> body) override;

    template <class T>
    void AddGlobalRequestListener(Platform::Handler<T&> callback)
    {
        _globalRequestListeners.AddListener<T>(std::move(callback));
    }
    template <class T>
    void RemoveGlobalRequestListener(const Platform::Handler<T&>& callback)
    {
        _globalRequestListeners.RemoveListener<T>(callback);
    }
    template <class T>
    void AddGlobalResponseListener(Platform::Handler<T&> callback)
    {
        _globalResponseListeners.AddListener<T>(std::move(callback));
    }
    template <class T>
    void RemoveGlobalResponseListener(const Platform::Handler<T&>& callback)
    {
        _globalResponseListeners.RemoveListener<T>(callback);
    }

    // The last value of an analytics response header ("x-asession", "x-ipcountry").
    bool TryGetHeaderValue(const std::string& headerKey, std::string& result) const;
    const std::string& CfRayId() const { return _cfRayId; }
    void InvokeOnReloadFailedRequests();

    // The user agent of content back-end calls; other hosts get it without user and device ids.
    const std::string& UserAgent() const { return _userAgent; }

    // The address with the values of credential-bearing query parameters masked.
    static std::string MaskCredentials(std::string_view url);
    // Calls that will never complete (version gate, deleted account), kept until teardown:
    // the one deliberate exception to "a dropped call ends as cancelled", since the blocking
    // update popup or the reload that follows ends the app's use of them.
    std::size_t StoppedCallCount() const { return _stoppedCalls.size(); }

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _globalRequestListeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _globalResponseListeners; }

private:
    struct PendingCall;

    void UpdateUserAgent();
    void Complete(const std::shared_ptr<PendingCall>& call, const Platform::HttpResponse* response);
    void Fail(PendingCall& call, int statusCode, std::optional<std::string> message);
    void StopForGood(const std::shared_ptr<PendingCall>& call);
    void ProcessAnalyticHeaders(const Platform::HttpResponse& response);
    static bool IsAppVersionSupported(const std::string& minAppVersionString, const std::string& appVersion,
                                      Version& requiredVersion);

    Platform::HttpClient& _httpClient;
    const Platform::DeviceInfo& _deviceInfo;
    Localization::ILocalizationManager& _localizationManager;
    Login::IAuthService& _authService;
    Analytics::IAnalyticsController& _analyticsController;
    Login::IUserProfile& _userProfile;
    ServerEndpointsConfig& _serverEndpointsConfig;
    Analytics::IAppsFlyerManager& _appsFlyerManager;
    Analytics::IAdvertisingIdController& _advertisingIdController;

    const std::vector<std::string> AnalyticHeaderNames;
    Platform::Event<> _onReloadFailedRequests;
    Platform::Event<int> _onShowRequestErrorPopup;
    Platform::Event<Version> _onShowUnsupportedVersionPopup;
    Platform::Event<> _onAccountDeleted;
    Platform::Event<> _onSubscriptionRequired;
    Utils::GenericListeners _globalRequestListeners;
    Utils::GenericListeners _globalResponseListeners;
    bool _wasUnsupportedVersionPopupShown = false;
    bool _initialized = false;
    std::string _deviceId;
    std::map<std::string, std::string, std::less<>> _analyticHeaders;
    std::string _cfRayId;
    std::string _userAgent;
    Platform::Subscription _userChangedSubscription;
    std::vector<std::shared_ptr<PendingCall>> _stoppedCalls;
    // Cancelled with the client, so completions arriving after teardown touch nothing.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Network
