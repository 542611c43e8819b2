/*
 * Brings the ways of opening a community page together in OpenUrl, which checks connection and
 * address, blocks the UI, builds the final address, loads the page and releases the block. Loads
 * go through a redirect with a one-time token until one has finished; after that the plain address
 * is used until the user changes or an account is linked. A new open cancels the one before it,
 * which then ends quietly. Initialize has to run before the first open, as it reads the URL config
 * and subscribes to the events behind the cookie flag.
 */
#include "src/community/UgmcFacade.h"

#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/Client.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/GetAuthTokenRequest.h"
#include "src/community/WebViewService.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/UgmcUrlConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/engagement/ContentEpisodeParameters.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/launch/DeepLinkTargets.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Ugmc {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter: std::tolower is undefined for a negative char, which a
               // non-ASCII byte can be.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Replaces every placeholder: "/bot/{handle}" with the handle "ann" gives "/bot/ann". The search
// goes on behind the inserted text, so a handle that itself contains "{handle}" cannot cause an
// endless loop.
std::string ReplaceHandle(std::string path, std::string_view handle)
{
    constexpr std::string_view placeholder = "{handle}";
    for (std::size_t at = path.find(placeholder); at != std::string::npos;
         at = path.find(placeholder, at + handle.size()))
        path.replace(at, placeholder.size(), handle);
    return path;
}

} // namespace

UgmcFacade::UgmcFacade(Dependencies dependencies) : _d(dependencies) { }

UgmcFacade::~UgmcFacade()
{
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
}

void UgmcFacade::Initialize()
{
    _ugmcUrlConfig = _d.gameBalanceController.GetConfig<UgmcUrlConfig>(FirebaseNames::UgmcUrlConfig);
    // A finished load means the web view has its session cookies, so later opens can skip the
    // token request.
    _subscriptions.push_back(_d.webViewService.OnLoadFinished().Subscribe([this] { _isCookiesSetUp = true; }));
    // A close without a code is an ordinary one and shows nothing.
    _subscriptions.push_back(_d.webViewService.OnWebViewClosed().Subscribe([this](std::optional<int> code) {
        if (code)
            _d.networkErrorsScreenManager.ShowRequestErrorPopup(*code);
    }));
    // The cookies belong to the previous user or to the state before linking, so the next open has
    // to go through the redirect again.
    _subscriptions.push_back(_d.userProfile.OnUserChanged().Subscribe([this] { _isCookiesSetUp = false; }));
    _subscriptions.push_back(_d.authService.OnAccountLinked().Subscribe([this] { _isCookiesSetUp = false; }));
}

const UgmcUrlConfig& UgmcFacade::UrlConfig() const
{
    // Static, so the returned reference stays valid when there is no config and the defaults stand
    // in.
    static const UgmcUrlConfig defaults;
    return _ugmcUrlConfig ? *_ugmcUrlConfig : defaults;
}

Platform::Task<> UgmcFacade::OpenUrl(std::string redirectUrl, std::string analyticsScreenId,
                                     std::string webviewOpeningSource, bool isPanelEnabled, bool isDebugEnabled,
                                     std::function<void()> onLoadedCallback, bool isCustomUrl)
{
    // This check and the address check come before the UI is blocked, so their early returns have
    // nothing to release.
    if (!_d.internetConnectionCheckManager.HasAnyConnection()) {
        _d.universalPopupHelper.ShowNoConnectionPopup();
        co_return;
    }
    // Only pages below the community root get the sign-in redirect: "//host/x" or another
    // host would carry the one-time token away.
    std::optional<std::string> path;
    // A custom address skips the check because it is opened as it is, without a token attached.
    if (!isCustomUrl) {
        path = DeepLinkTargets::CommunityRedirectPath(redirectUrl, _d.serverEndpointsConfig.UgmcUrl());
        if (!path) {
            Vessik::LogError("Refused to open a community address outside the community: " + redirectUrl, LogChannel);
            co_return;
        }
    }

    _d.uiBlocker.Block(this, std::string(LogChannel));
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    // Shared, so that this open keeps its own source alive and can tell at the end whether the
    // field still holds it.
    auto source = std::make_shared<Platform::CancellationTokenSource>();
    _cancellationTokenSource = source;
    const Platform::CancellationToken token = source->Token();

    try {
        std::string address;
        if (isCustomUrl) {
            address = NormalizeCustomUrl(redirectUrl);
        } else {
            Platform::Task<std::string> combining = CombinedAddress(*path, token);
            address = co_await combining;
        }
        // A newer open may have started while the address was being fetched; without this check
        // the older page would still be loaded.
        token.ThrowIfCancellationRequested();
        Platform::Task<> opening = _d.webViewService.OpenAsync(address, analyticsScreenId, webviewOpeningSource,
                                                               isPanelEnabled, isDebugEnabled,
                                                               std::move(onLoadedCallback));
        co_await opening;
    } catch (const Platform::OperationCanceledException&) {
        // A newer open, or the web view ending the load: nothing to show.
    } catch (const std::exception& exception) {
        // An open that was cancelled and then failed for another reason stays silent too, as its
        // page is no longer wanted.
        if (!token.IsCancellationRequested()) {
            Vessik::LogError(std::string("Error during open url method, exception = ") + exception.what(),
                             LogChannel);
            _d.networkErrorsScreenManager.ShowRequestErrorPopup(0);
        }
    }
    // A newer open owns the field and the block by now: leave both to it.
    if (_cancellationTokenSource == source) {
        _cancellationTokenSource.reset();
        _d.uiBlocker.Unblock(this);
    }
}

Platform::Task<std::string> UgmcFacade::CombinedAddress(std::string path, Platform::CancellationToken token)
{
    // With the cookies in place the plain address is enough. Otherwise the content back end issues
    // a one-time token, and its redirect address carries both the token and the page to go to.
    if (_isCookiesSetUp)
        co_return _d.serverEndpointsConfig.UgmcUrl() + path;
    auto request = std::make_shared<Protocol::Ugmc::GetAuthTokenRequest>();
    // OpenUrl catches the failure and shows the popup itself; leaving this on could show a second
    // one.
    request->showPopupOnFailure = false;
    Platform::Task<std::shared_ptr<Protocol::Ugmc::AuthTokenData>> sending = request->SendAsync(_d.client, token);
    const std::shared_ptr<Protocol::Ugmc::AuthTokenData> answer = co_await sending;
    // Escaping keeps the path in one piece. With "/x?a=1&b=2" left as it is, "b=2" would be read
    // as a parameter of the redirect itself.
    co_return _d.serverEndpointsConfig.ApiUrl() + "/ugmc/redirect?token=" +
        Protocol::ClientRequestBase::EscapeQueryValue(answer->token) +
        "&redirect_uri=" + Protocol::ClientRequestBase::EscapeQueryValue(path);
}

// Builds the callback that sends the analytics event once the page has loaded. It owns copies of
// all its texts and of the bot, since the caller's arguments are gone by then; the `bot` pointer
// is read only during this call and may be null.
std::function<void()> UgmcFacade::SendOnLoaded(std::string eventName, std::string url, std::string analyticsScreenId,
                                               std::string webviewOpeningSource, const Bots::BotData* bot)
{
    std::optional<Bots::BotData> botData;
    if (bot)
        botData = *bot;
    // Captures the controller instead of `this`, so the callback does not depend on the facade;
    // the controller has to outlive it.
    Analytics::IAnalyticsController& analytics = _d.analyticsController;
    return [&analytics, eventName = std::move(eventName), url = std::move(url),
            analyticsScreenId = std::move(analyticsScreenId), webviewOpeningSource = std::move(webviewOpeningSource),
            botData = std::move(botData)] {
        std::vector<Analytics::EventParameter> parameters;
        Analytics::WebViewAnalyticsExtensions::AppendWebViewParams(parameters, url, analyticsScreenId,
                                                                   webviewOpeningSource);
        if (botData) {
            Analytics::AnalyticsExtensions::Add(parameters, "bot_semantic_id", botData->semanticId);
            Analytics::AnalyticsExtensions::Add(parameters, "bot_id", botData->id);
            Analytics::AnalyticsExtensions::Add(parameters, "bot_name", botData->name);
            Analytics::AnalyticsExtensions::Add(parameters, "story_group_id", botData->storyGroupId);
        }
        analytics.SendEvent(eventName, parameters);
    };
}

Platform::Task<> UgmcFacade::OpenProfileUrl(std::string analyticsScreenId, std::string webviewOpeningSource)
{
    const std::string profileUrl = UrlConfig().profileUrl;
    std::string target = profileUrl;
    // The exchange makes the return page good for one open: the next one goes to the profile
    // again, even if this page is refused.
    if (std::optional<std::string> callback = std::exchange(_callbackOnLoginUrl, std::nullopt)) {
        // Checked here although OpenUrl checks as well, because OpenUrl would open nothing, while
        // here the profile page can take its place.
        if (DeepLinkTargets::CommunityRedirectPath(*callback, _d.serverEndpointsConfig.UgmcUrl()))
            target = *callback;
        else
            Vessik::LogError("Refused the page to return to after a sign-in, the profile page opens instead: " +
                                 *callback,
                             LogChannel);
    }
    // The event reports the profile address even when the return page is the one opened.
    return OpenUrl(target, analyticsScreenId, webviewOpeningSource, false, false,
                   SendOnLoaded("webview_open_user_profile", profileUrl, analyticsScreenId, webviewOpeningSource,
                                nullptr));
}

Platform::Task<> UgmcFacade::OpenCommunityUrl(std::string analyticsScreenId)
{
    // Passes no loaded callback, so this open sends no event of its own from here.
    return OpenUrl(UrlConfig().communityUrl, std::move(analyticsScreenId), "open_ugmc_button");
}

Platform::Task<> UgmcFacade::OpenBotUrl(Bots::BotData botData, std::string analyticsScreenId,
                                        std::string webViewOpenSource)
{
    std::string path = ReplaceHandle(UrlConfig().openBotUrl, botData.handle);
    // Built before the call below, which moves the path and the texts away; in the other order the
    // event would get empty strings.
    std::function<void()> onLoaded = SendOnLoaded("webview_open_bot", path, analyticsScreenId, webViewOpenSource, &botData);
    return OpenUrl(std::move(path), std::move(analyticsScreenId), std::move(webViewOpenSource), false, false,
                   std::move(onLoaded));
}

Platform::Task<> UgmcFacade::OpenCreateBotUrl(std::string analyticsScreenId, std::string webViewOpenSource)
{
    const std::string path = UrlConfig().createBotUrl;
    std::function<void()> onLoaded =
        SendOnLoaded("webview_open_bot_creation", path, analyticsScreenId, webViewOpenSource, nullptr);
    return OpenUrl(path, std::move(analyticsScreenId), std::move(webViewOpenSource), false, false,
                   std::move(onLoaded));
}

std::string UgmcFacade::GetCreateBotUrl() const
{
    // The same path OpenCreateBotUrl opens, so a sign-in started from bot creation can lead back
    // to it.
    return UrlConfig().createBotUrl;
}

std::string UgmcFacade::NormalizeCustomUrl(std::string_view url)
{
    std::string address;
    address.reserve(url.size());
    for (char c : url)
        if (!std::isspace(static_cast<unsigned char>(c)))
            address += c;
    if (StartsWithIgnoringCase(address, "http://") || StartsWithIgnoringCase(address, "https://"))
        return address;
    return "https://" + address;
}

} // namespace Orvane::Ugmc
