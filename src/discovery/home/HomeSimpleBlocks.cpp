/*
 * Implements three self-contained home feed blocks: a strip of recently opened titles, a button to
 * the web version and a banner that opens a popup. Each takes its services in Inject, where a
 * service may be absent, and connects its events in Start, so Inject has to come first. The strip
 * has the longest path: Start sends a library request, OnResponseOrNull fills the row of cards,
 * and OnTabFocusEnter decides whether to send the request again.
 */
#include "src/discovery/home/HomeSimpleBlocks.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/GetUsersLibraryRequest.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/community/ILoginController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/AppExternalUrlsConfig.h"
#include "src/core/config/records/HomeTabConfig.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/discovery/home/HomeTab.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/helpers/UrlButton.h"

namespace Orvane::Discovery {

void HomeTabContinueReading::Inject(Platform::Container& container)
{
    _container = &container;
    _client = container.TryResolve<Network::Client>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _screenManager = container.TryResolve<IScreenManager>();
    _gameBalanceController = container.TryResolve<Config::GameBalanceController>();
    _loginController = container.TryResolve<Login::ILoginController>();
}

// Without a running loop the time is 0, so the measured interval stays 0 and only the stale flag
// can cause a reload.
double HomeTabContinueReading::Now()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? loop->RealtimeSinceStartup() : 0.0;
}

void HomeTabContinueReading::SetShown(bool shown)
{
    // Leaving early when nothing changes avoids a needless layout rebuild.
    if (GetNode().ActiveSelf() == shown)
        return;
    GetNode().SetActive(shown);
    // The feed's column does not notice a child going away by itself.
    Platform::LayoutRebuilder::MarkLayoutForRebuild(GetNode().Transform());
}

void HomeTabContinueReading::Start()
{
    _row = std::make_unique<HomeCardsRow<Protocol::LibraryToonResource>>(_parts.listContent, _parts.cardTemplate,
                                                                         _container);
    const auto config =
        _gameBalanceController ? _gameBalanceController->GetConfig<HomeTabConfig>(HomeTab::ConfigKey) : nullptr;
    // Without a configured count above zero or a client, the strip hides and Start ends before it
    // creates the request wrapper or any subscription. The later methods therefore check for those
    // before using them.
    if (!config || config->continueReadingToonsCount <= 0 || !_client) {
        SetShown(false);
        return;
    }
    _request = std::make_shared<Protocol::GetUsersLibraryRequest>();
    _request->parseResponseInASeparateThread = true;
    _request->sort = std::string(SortLastOpened);
    _request->perPage = config->continueReadingToonsCount;
    _request->include = Protocol::GetUsersLibraryIncludeFlags::Tags;
    _request->typeFilter = _parts.typeFilter;
    _request->libraryFilter = Protocol::LibraryFilter::Viewed;
    // Set before the wrapper exists and is subscribed to, so that an outcome arriving during those
    // steps can still clear it.
    _isLoading = true;
    _requestWrapper = std::make_unique<Protocol::RequestWrapper<Protocol::GetUsersLibraryResponse>>(
        _request, *_client, _localizationManager);
    _response = _requestWrapper->OnResponseOrNull().Subscribe(
        [this](const std::shared_ptr<Protocol::GetUsersLibraryResponse>& response) { OnResponseOrNull(response); });
    _lastReloadTime = Now();
    if (_parts.seeAllButton)
        _seeAllClick = _parts.seeAllButton->onClick.Subscribe([this] { OpenRecentlyViewed(); });
    // The handler is kept in a member because OnDestroy needs the same one to remove the listener
    // from the client.
    _progressListener = Platform::Handler<Protocol::UpdateProgressRequestV2&>::Bind(
        this, &HomeTabContinueReading::OnReadingProgressUpdate);
    _client->AddGlobalRequestListener<Protocol::UpdateProgressRequestV2>(_progressListener);
    _listeningToProgress = true;
    if (_loginController)
        _loginStatus =
            _loginController->OnLoginStatusChanged().Subscribe([this](bool) { _refreshOnFocusEnter = true; });
}

// The callbacks hold a plain pointer to this component, so they must be disconnected before it
// goes. The flag skips the removal when Start ended early and never added the listener.
void HomeTabContinueReading::OnDestroy()
{
    if (_listeningToProgress && _client)
        _client->RemoveGlobalRequestListener<Protocol::UpdateProgressRequestV2>(_progressListener);
    _listeningToProgress = false;
    _response.Reset();
    _requestWrapper.reset();
    _loginStatus.Reset();
    _seeAllClick.Reset();
}

void HomeTabContinueReading::OnResponseOrNull(const std::shared_ptr<Protocol::GetUsersLibraryResponse>& response)
{
    // A failed call keeps the strip in place: the retry popup may bring its titles.
    _isLoading = false;
    // Null means the call failed and keeps the strip visible; a response with missing or empty
    // data hides it.
    SetShown(!response || (response->data && !response->data->empty()));
    _toons = response ? response->data : Protocol::RecordList<Protocol::LibraryToonResource>{};
    // After a failure the list is null, which makes the row remove its old cards and add none.
    if (_row)
        _row->SetData(_toons);
    // The interval is counted again from the outcome, so a slow call does not use up part of it.
    _lastReloadTime = Now();
}

// Reloads when marked stale or when more than 300 seconds have passed. If the last reload was at
// 100, gaining focus at 400 does nothing, while at 401 it sends the request again.
void HomeTabContinueReading::OnTabFocusEnter()
{
    if (!_refreshOnFocusEnter && Now() - _lastReloadTime <= ReloadIntervalSeconds)
        return;
    _refreshOnFocusEnter = false;
    if (_requestWrapper) {
        // Refresh calls OnResponseOrNull with null on the way, which clears the cards and the
        // loading flag. The flag must therefore be set after this call, not before it.
        _requestWrapper->Refresh();
        // The refresh reports null first, then sends again.
        _isLoading = true;
    }
    _lastReloadTime = Now();
}

void HomeTabContinueReading::OpenRecentlyViewed()
{
    MainScreen* main = _screenManager ? _screenManager->FindScreen<MainScreen>() : nullptr;
    if (!main)
        return;
    // The inner tab is chosen before the main screen switches, so the library opens on the right
    // list. Without a library tab the switch still happens.
    if (MyLibraryTab* library = main->GetMyLibraryTab())
        library->SetSelectedTab(MyLibraryTab::Tab::RecentlyViewed);
    main->SelectTab(MainScreen::Tab::MyLibrary, true);
}

void HomeTabGoWebBlockComponent::Inject(Platform::Container& container)
{
    _gameBalanceController = container.TryResolve<Config::GameBalanceController>();
    _userProfile = container.TryResolve<Login::UserProfile>();
}

void HomeTabGoWebBlockComponent::Start()
{
    // SetLink uses the button without checking it, so Start must stop here when there is none,
    // before it subscribes to user changes.
    if (!_urlButton) {
        Vessik::LogError("Unable to show the web version button: its button is not set up on " + GetNode().Name(),
                         LogChannel);
        return;
    }
    SetLink();
    if (_userProfile)
        _userChanged = _userProfile->OnUserChanged().Subscribe([this] { SetLink(); });
}

// With the parameter "uid" and id 7, an address ending in "/read" gets "?uid=7", and one ending in
// "/read?a=1" gets "&uid=7". It is returned unchanged when the parameter is switched off or
// unnamed, or when the id is 0.
std::string HomeTabGoWebBlockComponent::Link(const AppExternalUrlsConfig& config, int userId)
{
    std::string link = config.webVersionUrl;
    if (link.empty() || !config.isApplyWebUrlParameter || config.userIdUrlParameter.empty() || userId == 0)
        return link;
    const char separator = link.find('?') == std::string::npos ? '?' : '&';
    // An address that already ends in "?" or "&" needs no further separator. It can't be empty
    // here, so it has a last character.
    if (link.back() != '?' && link.back() != '&')
        link += separator;
    return link + Protocol::ClientRequestBase::EscapeQueryValue(config.userIdUrlParameter) + "=" +
           Protocol::ClientRequestBase::EscapeQueryValue(std::to_string(userId));
}

// Runs at start and again on each user change, so the link follows the current account. Without a
// profile the id counts as 0 and no parameter is added.
void HomeTabGoWebBlockComponent::SetLink()
{
    const auto config =
        _gameBalanceController ? _gameBalanceController->GetConfig<AppExternalUrlsConfig>(ConfigKey) : nullptr;
    _urlButton->SetUp(config ? Link(*config, _userProfile ? _userProfile->Id() : 0) : std::string());
}

void HomeTabInfoBanner::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<IScreenManager>();
}

void HomeTabInfoBanner::Start()
{
    if (_parts.button)
        _click = _parts.button->onClick.Subscribe([this] { ShowPopup(); });
}

// Does nothing if there is no screen manager or it creates no popup. The texts are passed on as
// keys, and the button gets no callback of its own.
void HomeTabInfoBanner::ShowPopup()
{
    auto* popup = _screenManager ? _screenManager->CreateScreen<UniversalPopup>() : nullptr;
    if (!popup)
        return;
    popup->AddAnalyticsScreenId(_parts.analyticsScreenId)
        .AddImage(UniversalPopupImageType::Logo)
        .EnableHeaderText(_parts.infoHeaderKey)
        .EnableBodyText(_parts.infoDescriptionKey)
        .AddTextButton(UniversalPopupButtonType::YesTextButton, _parts.buttonKey, nullptr, true);
}

} // namespace Orvane::Discovery
