/*
 * Opens community pages for a given address, a user profile, the community, a bot or bot creation.
 * The services it works with arrive as one bundle of references, and each open returns a task.
 * Private fields carry what lasts between calls: whether cookies are set up, the address
 * configuration, a cancellation source, an optional login callback address and the event
 * subscriptions.
 */
#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "src/community/IUgmcFacade.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {
class InternetConnectionCheckManager;
class ServerEndpointsConfig;
class UiBlocker;
class UniversalPopupHelper;
class WebViewService;
namespace Analytics {
class IAnalyticsController;
}
namespace Config {
class GameBalanceController;
}
namespace Login {
class AuthService;
class UserProfile;
} // namespace Login
namespace Network {
class Client;
class NetworkErrorsScreenManager;
} // namespace Network
} // namespace Orvane

namespace Orvane::Ugmc {

// Incomplete here on purpose of the layout: a shared_ptr member and a returned reference need no
// definition, so code that includes this header does not depend on it.
struct UgmcUrlConfig;

// The one opener of community pages: checks the connection, blocks the interface, signs the web
// view in through the content back end's one-time token redirect until a page has loaded once,
// and turns failures into the standard popups.
class UgmcFacade final : public IUgmcFacade, public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "UgmcFacade";

    // References must be bound when the bundle is built, so no service can be left out, and each
    // must outlive the facade.
    struct Dependencies {
        WebViewService& webViewService;
        Login::AuthService& authService;
        Network::Client& client;
        ServerEndpointsConfig& serverEndpointsConfig;
        Login::UserProfile& userProfile;
        Network::NetworkErrorsScreenManager& networkErrorsScreenManager;
        UiBlocker& uiBlocker;
        UniversalPopupHelper& universalPopupHelper;
        Config::GameBalanceController& gameBalanceController;
        InternetConnectionCheckManager& internetConnectionCheckManager;
        Analytics::IAnalyticsController& analyticsController;
    };

    explicit UgmcFacade(Dependencies dependencies);
    ~UgmcFacade() override;
    // Deleting the copies also suppresses the implicit moves, so the object keeps one address for
    // its lifetime.
    UgmcFacade(const UgmcFacade&) = delete;
    UgmcFacade& operator=(const UgmcFacade&) = delete;

    void Initialize() override;

    // Default arguments follow the static type, so a call through IUgmcFacade uses that
    // interface's defaults, not these.
    Platform::Task<> OpenUrl(std::string redirectUrl, std::string analyticsScreenId, std::string webviewOpeningSource,
                             bool isPanelEnabled = false, bool isDebugEnabled = false,
                             std::function<void()> onLoadedCallback = {}, bool isCustomUrl = false) override;
    Platform::Task<> OpenProfileUrl(std::string analyticsScreenId, std::string webviewOpeningSource) override;
    Platform::Task<> OpenCommunityUrl(std::string analyticsScreenId) override;
    Platform::Task<> OpenBotUrl(Bots::BotData botData, std::string analyticsScreenId,
                                std::string webViewOpenSource) override;
    Platform::Task<> OpenCreateBotUrl(std::string analyticsScreenId, std::string webViewOpenSource) override;
    std::string GetCreateBotUrl() const override;
    // Passing nullopt has the same effect as ClearCallbackOnLoginUrl, while an empty string still
    // counts as a value.
    void SetCallbackOnLoginUrl(std::optional<std::string> url) override { _callbackOnLoginUrl = std::move(url); }
    void ClearCallbackOnLoginUrl() override { _callbackOnLoginUrl.reset(); }

    // Trimmed, blanks removed, case kept; "https://" in front unless it has an http(s) scheme.
    static std::string NormalizeCustomUrl(std::string_view url);

private:
    Platform::Task<std::string> CombinedAddress(std::string path, Platform::CancellationToken token);
    // The returned function can outlive this call, so the bot behind the pointer may be gone when
    // it runs.
    std::function<void()> SendOnLoaded(std::string eventName, std::string url, std::string analyticsScreenId,
                                       std::string webviewOpeningSource, const Bots::BotData* bot);
    const UgmcUrlConfig& UrlConfig() const;

    Dependencies _d;
    bool _isCookiesSetUp = false;
    std::shared_ptr<UgmcUrlConfig> _ugmcUrlConfig;
    // A pending operation that holds its own copy keeps the source alive when this field is
    // replaced.
    std::shared_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    std::optional<std::string> _callbackOnLoginUrl;
    // Declared last and so destroyed first, while the other fields still exist.
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Orvane::Ugmc
