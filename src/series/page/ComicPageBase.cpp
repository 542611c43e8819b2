/*
 * Runs a title's page from opening to closing. Init loads the access data, then the views, then
 * the reading progress, while a loader collects the episodes; when both the page and the loader
 * are ready, the episode cards are picked. Later events about progress, access, login or language
 * feed the same refresh path. One token source covers the caller's Init, one the page's own
 * requests, and the lifetime token tells resumed tasks that the page is gone. Cancellation ends
 * work silently, while other failures are mostly logged or passed to the failure hooks.
 */
#include "src/series/page/ComicPageBase.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/records/EpisodeFieldsFlags.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/IUnlockAllEpisodesPopup.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/EpisodesReadingSaveData.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/series/page/ComicPageContinueReadingButton.h"
#include "src/series/page/ComicPageDiContainer.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/page/ComicPageUIControlContainer.h"
#include "src/series/page/ComicPageViewsController.h"
#include "src/series/page/PageFailures.h"
#include "src/ui/ScrollRectRefreshIndicator.h"

namespace Orvane::Series {

namespace {

using PageFailures::IsCancellation;
const auto& Reason = PageFailures::Describe;

// Accepts a null source. The pointer stays with the caller, who replaces or clears it.
void Cancel(ComicPageBase::TokenSource& source)
{
    if (source)
        source->Cancel();
}

} // namespace

void ComicPageBase::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    // Both services may be missing, so they are checked at each use.
    _readingProgressService = container.TryResolve<Reader::ToonReadingProgressService>();
    _subscriptionManager = container.TryResolve<Commerce::ISubscriptionManager>();
}

// The handlers capture the page. A pull to refresh gets the lifetime token, so it can tell after
// an await that the page was destroyed.
void ComicPageBase::Awake()
{
    BaseScreen::Awake();
    if (_parts.uiControlContainer)
        _parts.uiControlContainer->Init([this] { OnBackButtonPressed(); }, [this] { OnUnlockAllButtonClick(); });
    if (_parts.refreshIndicator)
        _onRefresh =
            _parts.refreshIndicator->OnRefresh.Subscribe([this] { OnRefreshAsync(_lifetime.Token()).Forget(); });
}

void ComicPageBase::OnEnable()
{
    BaseScreen::OnEnable();
    // Makes up for a progress update that arrived while the page was hidden. The flag is cleared
    // first, so one update causes one refresh.
    if (_refreshEpisodesWhenEnabled) {
        _refreshEpisodesWhenEnabled = false;
        RefreshEpisodesListView();
    }
}

void ComicPageBase::OnDestroy()
{
    // The lifetime ends first, so a task that is resumed by the cancellations below already sees
    // that it must not go on with the page.
    _lifetime.Cancel();
    Cancel(_cancellationTokenSource);
    Cancel(_initializationTokenSource);
    DisposeMultipageRequest();
    _accessUpdated.Reset();
    _loginChanged.Reset();
    _languageChanged.Reset();
    _progressReceived.Reset();
    _progressInvalidated.Reset();
    _subscriptionsChanged.Reset();
    _onRefresh.Reset();
    BaseScreen::OnDestroy();
}

void ComicPageBase::LogError(const std::string& message) const
{
    Vessik::LogError(message, LogChannel());
}

// Lower case, so "EN" is compared as "en"; "en" is also the answer without a localization service.
// The unsigned char matters because tolower is undefined for negative values.
std::string ComicPageBase::CurrentLanguage() const
{
    auto* localization = Services() ? Services()->LocalizationManager() : nullptr;
    std::string code = localization ? localization->CurrentLanguageCode() : "en";
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

// Without a source this is a default token, as after ResetSources.
Platform::CancellationToken ComicPageBase::PageToken() const
{
    return _cancellationTokenSource ? _cancellationTokenSource->Token() : Platform::CancellationToken();
}

bool ComicPageBase::HaveAnyReadingProgress() const
{
    if (!_readingProgressService || !_toonResource)
        return false;
    // The service may give no list or an empty one; both mean that nothing was read yet.
    const auto* list = _readingProgressService->GetEpisodeProgressDataItems(_toonResource->id, nullptr);
    return list && !list->empty();
}

std::string ComicPageBase::ContinueReadingButtonLocKey() const
{
    return HaveAnyReadingProgress() ? "continue_reading_btn" : "start_reading_btn";
}

Platform::Task<bool> ComicPageBase::Init(std::shared_ptr<Protocol::ToonResource> toonResource, TokenSource source)
{
    // Kept so that a refresh, the back button or the end of the page can cancel this Init; the
    // task holds its own share of the source.
    _initializationTokenSource = source;
    return InitAsync(std::move(toonResource), std::move(source));
}

// Ends in one of three ways: true when the page is ready, false when it cannot be shown, and
// OperationCanceledException when the caller or the end of the page called it off. After each
// await the lifetime is checked before members are touched.
Platform::Task<bool> ComicPageBase::InitAsync(std::shared_ptr<Protocol::ToonResource> toonResource, TokenSource source)
{
    // A missing source is treated like a cancelled one.
    if (!source || source->IsCancellationRequested())
        throw Platform::OperationCanceledException();
    // Copied into locals so that the checks after an await do not read them from a page that may
    // be gone.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    const Platform::CancellationToken initToken = source->Token();
    // Requests still running for the page under its former source are called off before the new
    // one is made.
    Cancel(_cancellationTokenSource);
    _cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
    if (_parts.scrollRect)
        _parts.scrollRect->SetNormalizedPosition({1, 1});
    if (!toonResource) {
        LogError("Trying to init comic page with null toonResource argument!");
        co_return false;
    }
    _toonResource = toonResource;
    // Collected again from the episodes, so the languages of the title before must not remain.
    _toonLocales.clear();
    // Checked before any request is sent; the caller gets false without a log entry.
    if (!Protocol::ToonResourceExtensions::IsLocaleSupported(*toonResource, CurrentLanguage()))
        co_return false;
    ComicPageDiContainer* services = Services();
    Commerce::IToonsAccessManager* access = services ? services->ToonsAccessManager() : nullptr;
    if (!access || !_parts.viewsController) {
        LogError("Unable to init screen, the page's services are missing");
        co_return false;
    }
    // The old loader may belong to another title. It goes before the new views are filled, and its
    // handlers go with it.
    DisposeMultipageRequest();
    RefreshEpisodesReadingSaveData();
    InitVariants();
    // The buttons stay hidden until the access data and the progress that decide their content are
    // here.
    if (_parts.continueReadingButton)
        _parts.continueReadingButton->GetNode().SetActive(false);
    if (_parts.uiControlContainer) {
        if (auto* unlockAll = _parts.uiControlContainer->UnlockAllButton())
            unlockAll->GetNode().SetActive(false);
        _parts.uiControlContainer->SetToon(toonResource);
        _parts.uiControlContainer->FadeBottomButtons(false, true, 0.0f);
    }
    _parts.viewsController->SetupOtherFormatsView(toonResource);
    _parts.viewsController->SetupBotPanelView(toonResource, std::string(PageAnalyticsScreenId()));

    std::shared_ptr<Protocol::ToonAccessData> accessData;
    try {
        auto getting = access->GetToonAccess(toonResource->id, true, initToken);
        accessData = co_await getting;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A failure seen after the page was destroyed is treated as a cancellation too, so it is
        // not logged as an error.
        if (IsCancellation(failure) || lifetime.IsCancellationRequested())
            throw Platform::OperationCanceledException();
        LogError("Unable to init screen, can't get toon access data. Reason: " + Reason(failure));
        co_return false;
    }
    if (lifetime.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    _toonAccessData = accessData;
    // The access data is already stored at this point; a cancelled Init goes no further and leaves
    // the views without it.
    if (initToken.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    // An answer without data raises no exception, so it needs its own check.
    if (!accessData) {
        LogError("Unable to init screen, ToonsAccessManager can't get toon access! Screen will be closed, see logs.");
        co_return false;
    }

    _parts.viewsController->SetToon(toonResource, accessData);
    // Set before the views are awaited, so events that arrive meanwhile are acted on.
    // ProcessEverythingInMultipageRequest does nothing without it, and Deinit clears it.
    _isInitialized = true;
    bool viewsReady = false;
    try {
        auto initializing = _parts.viewsController->Init(toonResource, accessData, this, services->Client());
        viewsReady = co_await initializing;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (IsCancellation(failure) || lifetime.IsCancellationRequested())
            throw Platform::OperationCanceledException();
        LogError("Unable to init screen, something went wrong while initializing ComicPageViewsController, screen "
                 "will be closed. Reason: " +
                 Reason(failure) + ".");
        co_return false;
    }
    if (lifetime.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    if (!viewsReady)
        co_return false;

    RefreshViews();
    // Made after the views, which its handler fills, and before the continue button, which is
    // given the loader.
    InitMultipageRequest();

    try {
        // Awaited, because the label of the continue button depends on it. Without the service the
        // page goes on as if nothing was read.
        if (_readingProgressService) {
            auto progress = _readingProgressService->GetReadingProgressAsync(toonResource->id);
            co_await progress;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (IsCancellation(failure) || lifetime.IsCancellationRequested())
            throw Platform::OperationCanceledException();
        LogError("Unable to init screen, can't get reading progress! Reason: " + Reason(failure));
        co_return false;
    }
    if (lifetime.IsCancellationRequested() || initToken.IsCancellationRequested())
        throw Platform::OperationCanceledException();

    if (_parts.continueReadingButton) {
        // The button gets its data and label first and is shown last, so it does not appear with
        // the text of the title before.
        _parts.continueReadingButton->Init(toonResource, _toonAccessData, _multipageRequest, services);
        _parts.continueReadingButton->UpdateContinueReadingButton(ContinueReadingButtonLocKey());
        _parts.continueReadingButton->GetNode().SetActive(true);
    }
    if (_parts.uiControlContainer) {
        _parts.uiControlContainer->UpdateUnlockAllButtonAndData(_toonAccessData);
        _parts.uiControlContainer->FadeBottomButtons(true, false, 0.0f);
    }
    // Comes after the progress was awaited, so during the first Init that answer does not reach
    // the page's own handler and refresh the list early.
    SubscribeOnce();
    OnInitFinished();
    // A list that was complete before the progress arrived had its cards picked without the
    // episode to read: they are picked again now.
    if (_multipageRequest && _multipageRequest->IsEverythingLoaded())
        _parts.viewsController->ResetData();
    // Needed when the loader finished during the awaits above. If it is still loading, this
    // returns at once and the loader's own event makes the call later.
    ProcessEverythingInMultipageRequest();
    co_return true;
}

// Init may run many times on one page, so each event is subscribed to only while no subscription
// is active. Deinit releases the language one, which the next Init renews; the others stay until
// OnDestroy.
void ComicPageBase::SubscribeOnce()
{
    ComicPageDiContainer* services = Services();
    if (_readingProgressService && !_progressReceived.IsActive()) {
        _progressReceived = _readingProgressService->OnReadingProgressReceived().Subscribe(
            [this](int toonId, const Reader::ToonReadingProgressService::Progress&) {
                // The service reports progress for other titles as well.
                if (!_toonResource || _toonResource->id != toonId)
                    return;
                if (_parts.continueReadingButton)
                    _parts.continueReadingButton->UpdateContinueReadingButton(ContinueReadingButtonLocKey());
                // A hidden page only notes the need; OnEnable does the work when the page is shown
                // again.
                if (GetNode().ActiveInHierarchy())
                    RefreshEpisodesListView();
                else
                    _refreshEpisodesWhenEnabled = true;
            });
        _progressInvalidated = _readingProgressService->OnReadingProgressInvalidated().Subscribe([this](int toonId) {
            if (_toonResource && _toonResource->id == toonId)
                _readingProgressService->GetReadingProgressAsync(toonId).Forget();
        });
    }
    // A new or ended subscription can change which episodes are open, so the access data is asked
    // for again.
    if (_subscriptionManager && !_subscriptionsChanged.IsActive())
        _subscriptionsChanged = _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] {
            if (_toonResource)
                UpdateToonAccess(false);
        });
    if (services && services->ToonsAccessManager() && !_accessUpdated.IsActive())
        _accessUpdated = services->ToonsAccessManager()->OnToonAccessDataUpdated().Subscribe(
            [this](int toonId, std::shared_ptr<Protocol::ToonAccessData> access) {
                OnToonAccessUpdated(toonId, std::move(access));
            });
    if (services && services->LoginController() && !_loginChanged.IsActive())
        _loginChanged = services->LoginController()->OnLoginStatusChanged().Subscribe(
            [this](bool loggedIn) { UpdateToonAccess(loggedIn); });
    if (services && services->LocalizationManager() && !_languageChanged.IsActive())
        _languageChanged = services->LocalizationManager()->OnLanguageChanged().Subscribe(
            [this](const std::string& code) { OnLanguageChanged(code); });
}

// Takes the page out of use but keeps the title and most subscriptions. With the flag cleared,
// late refreshes of the episode list return at once.
void ComicPageBase::Deinit()
{
    _isInitialized = false;
    DisposeMultipageRequest();
    if (_parts.uiControlContainer)
        _parts.uiControlContainer->ResetView();
    _languageChanged.Reset();
}

// Cancels both sources before dropping them; dropping alone would leave the running requests
// going.
void ComicPageBase::ResetSources()
{
    Cancel(_initializationTokenSource);
    _initializationTokenSource.reset();
    Cancel(_cancellationTokenSource);
    _cancellationTokenSource.reset();
}

void ComicPageBase::ResetView()
{
    ResetSources();
    if (_parts.viewsController)
        _parts.viewsController->Dispose();
    if (_parts.uiControlContainer)
        _parts.uiControlContainer->ResetView();
    // A refresh noted for the old content must not run when the page is enabled again.
    _refreshEpisodesWhenEnabled = false;
}

// Sends nothing without a title. A comic is reported as "toon", other titles by their own type.
void ComicPageBase::SendScreenAnalytics()
{
    if (!_toonResource || !_analyticsController)
        return;
    const Protocol::ToonResource& toon = *_toonResource;
    const bool isComic = Protocol::ToonResourceExtensions::IsComic(toon);
    _analyticsController->SendEvent("screen_open", {{"screen_id", std::string(PageAnalyticsScreenId())},
                                                    {"content_id", std::to_string(toon.id)},
                                                    {"content_type", isComic ? std::string("toon") : toon.type},
                                                    {"content_name", toon.title},
                                                    {"semantic_id", toon.semanticId},
                                                    {"story_group_id", toon.storyGroupId}});
}

// Stops whatever is still loading; an Init that waits then ends as cancelled.
void ComicPageBase::OnBackButtonPressed()
{
    ResetSources();
}

void ComicPageBase::OnScreenFocusEnter()
{
    BaseScreen::OnScreenFocusEnter();
    // Coming back from another screen may mean new progress, so it is asked for again. The buttons
    // fade in over 0.2 but vanish at once when focus leaves.
    if (_isInitialized && _toonResource) {
        if (_readingProgressService)
            _readingProgressService->GetReadingProgressAsync(_toonResource->id).Forget();
        if (_parts.uiControlContainer)
            _parts.uiControlContainer->FadeBottomButtons(true, false, 0.2f);
    }
    // Sent even before Init has finished, provided the title is already known.
    SendScreenAnalytics();
}

void ComicPageBase::OnScreenFocusLeave()
{
    BaseScreen::OnScreenFocusLeave();
    if (_parts.uiControlContainer)
        _parts.uiControlContainer->FadeBottomButtons(false, false, 0.0f);
}

void ComicPageBase::RequestRefreshReadingProgress()
{
    if (_isInitialized && _toonResource && _readingProgressService)
        _readingProgressService->GetReadingProgressAsync(_toonResource->id).Forget();
}

// Without a client or a title no loader is made and the field keeps its value; users of the loader
// check it for null.
void ComicPageBase::InitMultipageRequest()
{
    ComicPageDiContainer* services = Services();
    if (!services || !services->Client() || !_toonResource)
        return;
    auto request = std::make_shared<Protocol::ListPublishedEpisodesRequest>(_toonResource->id);
    request->includeFlags = Protocol::EpisodeIncludeFlags::Media | Protocol::EpisodeIncludeFlags::Toon;
    request->fieldsFlags = Protocol::EpisodeFieldsFlags::Metadata;
    // The list is asked for in the language the page shows.
    request->SetLocale(CurrentLanguage());
    request->parseResponseInASeparateThread = true;
    _multipageRequest = EpisodesLoader::Create(request, *services->Client(), services->LocalizationManager());
    _loaderReset = _multipageRequest->OnDataReset().Subscribe([this] {
        // The loader also announces the sizes of its first page this way; only a dropped list
        // (sizes unknown again, as after a language change) is a reset of the episode list.
        if (_multipageRequest && _multipageRequest->Total() >= 0)
            return;
        OnRequestDataResetAsync(_lifetime.Token()).Forget();
    });
    // Both subscriptions belong to this loader, so DisposeMultipageRequest releases them with it.
    _loaderEverythingLoaded =
        _multipageRequest->OnEverythingLoaded().Subscribe([this] { ProcessEverythingInMultipageRequest(); });
}

// The handlers go first, so disposing the loader cannot call back into the page. Can be called
// repeatedly, also when there is no loader.
void ComicPageBase::DisposeMultipageRequest()
{
    _loaderReset.Reset();
    _loaderEverythingLoaded.Reset();
    if (_multipageRequest)
        _multipageRequest->Dispose();
    _multipageRequest.reset();
}

void ComicPageBase::RefreshEpisodesReadingSaveData()
{
    ComicPageDiContainer* services = Services();
    // Cleared before the lookup, so a missing storage leaves null and not the record of an earlier
    // account.
    _episodesReadingSaveData = nullptr;
    if (!services || !services->AccountSpecificStorage())
        return;
    auto data = services->AccountSpecificStorage()->GetOrNew<StorageSystem::EpisodesReadingSaveData>();
    if (!data)
        return;
    // Creates the map for a new record, so later users find one.
    if (!data->episodesIdByToonId)
        data->episodesIdByToonId.emplace();
    // A plain pointer that owns nothing; it is taken anew at each Init that gets this far and at
    // each access update.
    _episodesReadingSaveData = &*data;
}

// Picks and fills the episode cards once the whole list is loaded. The loader's event, the end of
// Init and a list refresh all call it, and it does nothing until the page is initialized and the
// list is complete, so the order in which these happen does not matter.
void ComicPageBase::ProcessEverythingInMultipageRequest()
{
    if (!_isInitialized || !_multipageRequest || !_multipageRequest->IsEverythingLoaded() || !_parts.viewsController)
        return;
    if (_parts.continueReadingButton)
        _parts.continueReadingButton->SetInteractable(true);
    ComicPageViewsController::EpisodeSource source;
    source.total = _multipageRequest->Total();
    // Held weakly, so a source kept by the views does not keep a dropped loader alive; it then
    // yields null.
    std::weak_ptr<EpisodesLoader> loader = _multipageRequest;
    source.at = [loader](int index) {
        auto alive = loader.lock();
        return alive ? alive->GetOrRequestElementAt(index) : nullptr;
    };
    IScreenManager* screens = ScreenManager();
    _parts.viewsController->SelectEpisodeCards(
        _episodesReadingSaveData, _toonAccessData, source,
        [this, screens](int index, const std::shared_ptr<Protocol::EpisodeResource>& episode) {
            // The first episode that carries languages supplies them for the title. Later ones are
            // skipped because the list is no longer empty.
            if (_toonLocales.empty() && episode->locales) {
                _toonLocales = *episode->locales;
                Commerce::IUnlockAllEpisodesPopup* popup = nullptr;
                // A popup opened for another title must not get these languages.
                auto sameToon = [this](const Commerce::IUnlockAllEpisodesPopup& candidate) {
                    return candidate.ToonResource() && candidate.ToonResource()->id == _toonResource->id;
                };
                if (!_toonLocales.empty() && screens &&
                    screens->TryFindScreen<Commerce::IUnlockAllEpisodesPopup>(sameToon, popup))
                    popup->SetToonLocales(&_toonLocales);
            }
            OnProcessedEpisodeDataInMultipageRequest(index, episode);
        });
    _parts.viewsController->NotifyEverythingLoaded();
    if (_readingProgressService && _toonResource)
        if (const auto* list = _readingProgressService->GetEpisodeProgressDataItems(_toonResource->id, nullptr))
            _parts.viewsController->SetEpisodesListReadingProgress(*list);
    if (_parts.uiControlContainer)
        _parts.uiControlContainer->UpdateUnlockAllButtonAndData(_toonAccessData);
    RefreshViews();
}

// Redraws from what the page already holds and sends no request of its own.
void ComicPageBase::RefreshViews()
{
    if (_parts.continueReadingButton)
        _parts.continueReadingButton->UpdateContinueReadingButton(ContinueReadingButtonLocKey());
    if (_parts.viewsController)
        _parts.viewsController->Refresh(_toonResource, _toonAccessData);
}

void ComicPageBase::RefreshEpisodesListView()
{
    RefreshEpisodesListViewAsync(_lifetime.Token()).Forget();
}

// Throws the cards away, then picks them again from the loaded episodes. The access data is
// fetched only when it is missing; if that fails, the list is left as it was.
Platform::Task<> ComicPageBase::RefreshEpisodesListViewAsync(Platform::CancellationToken lifetime)
{
    if (lifetime.IsCancellationRequested() || !_isInitialized || !_toonResource)
        co_return;
    if (!_toonAccessData && Services() && Services()->ToonsAccessManager()) {
        try {
            auto getting = Services()->ToonsAccessManager()->GetToonAccess(_toonResource->id, true, lifetime);
            auto access = co_await getting;
            if (lifetime.IsCancellationRequested())
                co_return;
            _toonAccessData = access;
        } catch (...) {
            co_return;
        }
    }
    // Has to come before the cards are picked again at the end, or the reset would drop the new
    // ones.
    if (_parts.viewsController)
        _parts.viewsController->ResetData();
    RefreshViews();
    ProcessEverythingInMultipageRequest();
}

void ComicPageBase::UpdateToonAccess(bool isLoggedIn)
{
    (void)isLoggedIn;
    // Logging in and logging out lead to the same request, so the flag is not needed.
    UpdateToonAccessAsync(_lifetime.Token()).Forget();
}

Platform::Task<> ComicPageBase::UpdateToonAccessAsync(Platform::CancellationToken lifetime)
{
    if (lifetime.IsCancellationRequested() || !_toonResource || !Services() || !Services()->ToonsAccessManager())
        co_return;
    try {
        auto getting = Services()->ToonsAccessManager()->GetToonAccess(_toonResource->id, true, lifetime);
        auto access = co_await getting;
        if (lifetime.IsCancellationRequested())
            co_return;
        _toonAccessData = access;
        // Without data there is nothing to draw, and the list refresh would only ask for the
        // access again.
        if (access)
            RefreshEpisodesListView();
    } catch (...) {
        // Being called off is normal here; other failures are logged and the page keeps its former
        // data.
        if (!IsCancellation(std::current_exception()) && !lifetime.IsCancellationRequested())
            LogError("Unable to update toon access. Reason: " + Reason(std::current_exception()));
    }
}

// Stores the data before refreshing, so the list refresh finds it and sends no request when it is
// not null.
void ComicPageBase::OnToonAccessUpdated(int toonId, std::shared_ptr<Protocol::ToonAccessData> access)
{
    if (!_toonResource || _toonResource->id != toonId)
        return;
    _toonAccessData = access;
    RefreshEpisodesReadingSaveData();
    RefreshEpisodesListView();
    if (_parts.viewsController)
        _parts.viewsController->UpdateWhenAccessDataUpdated(access);
    // The button keeps the data from its Init, so it is set up again with the new access and the
    // current loader.
    if (_parts.continueReadingButton)
        _parts.continueReadingButton->Init(_toonResource, access, _multipageRequest, Services());
    // An unlock popup was built from the old access data. Only the topmost screen is looked at;
    // one lying further down stays open.
    if (IScreenManager* screens = ScreenManager())
        if (BaseScreen* top = screens->GetTopScreen(); dynamic_cast<Commerce::IUnlockAllEpisodesPopup*>(top))
            top->CloseScreen(true);
}

void ComicPageBase::OnLanguageChanged(const std::string& newLangCode)
{
    std::string code = newLangCode;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    // A title available in the new language stays open and gets its access again; otherwise the
    // page closes, as it has nothing to show in that language.
    if (!_toonResource || Protocol::ToonResourceExtensions::IsLocaleSupported(*_toonResource, code)) {
        UpdateToonAccess(false);
        return;
    }
    CloseOwnType();
}

void ComicPageBase::OnUnlockAllButtonClick()
{
    IScreenManager* screens = ScreenManager();
    if (!screens)
        return;
    // The popup starts with the languages known so far. They may still be empty, in which case the
    // card selection hands them over later.
    if (auto* popup = screens->CreateScreen<Commerce::IUnlockAllEpisodesPopup>())
        popup->Init(_toonResource, _toonLocales, _toonAccessData);
}

// Callers check the services and the client first, as both are used here unchecked. No response
// gives a null title, which a refresh turns into a failed Init and a data reset ignores.
Platform::Task<std::shared_ptr<Protocol::ToonResource>> ComicPageBase::FetchToonAsync(int toonId,
                                                                                      Platform::CancellationToken token)
{
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(toonId);
    // The languages come along: the page checks them.
    request->includeFlags =
        static_cast<Protocol::ToonIncludeFlags>(ComicPageScreensManager::ToonResourceWithLocalesIncludeFlags);
    auto sending = request->SendAsync(*Services()->Client(), token);
    auto response = co_await sending;
    co_return response ? response->data : nullptr;
}

Platform::Task<> ComicPageBase::OnRefreshAsync(Platform::CancellationToken lifetime)
{
    if (!_toonResource || !Services() || !Services()->Client())
        co_return;
    // A second pull cancels the first: both sources are replaced, so the older fetch and the older
    // Init are called off.
    Cancel(_initializationTokenSource);
    _initializationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
    Cancel(_cancellationTokenSource);
    _cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
    // This run keeps its own source. If another refresh replaces the field during the fetch, Init
    // receives the cancelled source and stops.
    const TokenSource initialization = _initializationTokenSource;
    try {
        auto fetching = FetchToonAsync(_toonResource->id, PageToken());
        auto toon = co_await fetching;
        if (lifetime.IsCancellationRequested())
            co_return;
        // A null title makes Init return false, which leads to OnFailedRefresh below.
        auto initializing = Init(toon, initialization);
        const bool result = co_await initializing;
        if (lifetime.IsCancellationRequested())
            co_return;
        if (result)
            RefreshViews();
        else
            OnFailedRefresh();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Exceptions are only logged; OnFailedRefresh is kept for an Init that returned false.
        if (!IsCancellation(failure) && !lifetime.IsCancellationRequested())
            LogError("Unable to refresh " + std::string(LogChannel()) + "! Reason: " + Reason(failure));
    }
}

// Rebuilds the page after the loader dropped its list. It keeps the access data and the loader,
// starts loading the episodes again and fetches the title anew, as its texts may depend on the
// language.
Platform::Task<> ComicPageBase::OnRequestDataResetAsync(Platform::CancellationToken lifetime)
{
    if (lifetime.IsCancellationRequested() || !_toonResource || !Services() || !Services()->Client())
        co_return;
    Cancel(_cancellationTokenSource);
    _cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
    const std::string code = CurrentLanguage();
    // Tested before anything is loaded, so an unsupported language goes straight to the failure
    // hook.
    if (!Protocol::ToonResourceExtensions::IsLocaleSupported(*_toonResource, code)) {
        OnFailedReinit("Unsupported Language: " + code);
        co_return;
    }
    try {
        if (_parts.viewsController)
            _parts.viewsController->ResetData();
        // Starts before the title is awaited, so the episodes and the title load side by side.
        if (_multipageRequest)
            _multipageRequest->LoadEverything();
        auto fetching = FetchToonAsync(_toonResource->id, PageToken());
        auto toon = co_await fetching;
        if (lifetime.IsCancellationRequested())
            co_return;
        // Without an answer the page goes on with the title it has.
        if (toon)
            _toonResource = toon;
        auto initializing = _parts.viewsController->Init(_toonResource, _toonAccessData, this, Services()->Client());
        const bool result = co_await initializing;
        if (lifetime.IsCancellationRequested())
            co_return;
        // Not awaited: the answer reaches the page through its progress subscription.
        if (result && _readingProgressService)
            _readingProgressService->GetReadingProgressAsync(_toonResource->id).Forget();
        else if (!result)
            OnFailedReinit("Can't initialize ComicPageViewsController");
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A newer reset cancels the source of this one, and that must not count as a failure.
        if (!IsCancellation(failure) && !lifetime.IsCancellationRequested())
            OnFailedReinit("Exception: " + Reason(failure));
    }
}

} // namespace Orvane::Series
