/*
 * Runs the episode list from setup to teardown. Awake builds the list controller, Setup stores the
 * title, subscribes to the services and starts the loader, and the loader's completion fills
 * _episodes and scrolls to the episode to read. Cards are remembered as the list binds them, so
 * that later news about progress or access can update them in place through Refresh. A click
 * either closes the list, opens the unlock popup or opens the episode. OnDestroy cancels and
 * unsubscribes all this before the base class is torn down.
 */
#include "src/series/episodes/ComicEpisodesScreenBase.h"

#include <algorithm>
#include <cctype>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/EpisodeFieldsFlags.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/EpisodesReadingSaveData.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/screens/IScreenManager.h"
#include "src/series/IAllEpisodesBottomDrawerScreen.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/cards/ItemCardEpisodeComicState.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/ui/ScrollerTopPaddingSetter.h"

namespace Orvane::Series {

void ComicEpisodesScreenBase::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _diContainer = &container;
    // Services resolved this way may be null, and the methods below test them before calling them:
    // a missing one costs its feature, not the whole screen.
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _client = container.TryResolve<Protocol::IGameClient>();
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _readPageScreenManager = container.TryResolve<Reader::IReadPageScreenManager>();
    _accountSpecificStorage = container.TryResolve<StorageSystem::AccountSpecificStorage>();
    _readingProgressEventDispatcher = container.TryResolve<Reader::ReadingProgressEventDispatcher>();
    _readingProgressService = container.TryResolve<Reader::ToonReadingProgressService>();
    _subscriptionManager = container.TryResolve<Commerce::ISubscriptionManager>();
    _contentScreenOpenAnalytics = container.TryResolve<Analytics::IContentScreenOpenAnalytics>();
}

void ComicEpisodesScreenBase::Awake()
{
    BaseScreen::Awake();
    if (_parts.closeButton)
        _closeClicked = _parts.closeButton->onClick.Subscribe([this] { CloseScreen(); });
    // With no scroller there is no controller either; the loader may still run, but its completion
    // handler stops at the missing controller.
    if (!_parts.scroller) {
        Vessik::LogError("Unable to show the episodes: the screen has no list", LogChannel);
        return;
    }
    _scrollerController =
        std::make_unique<ScrollerController>(_parts.scrollerSettings, nullptr, _diContainer, *_parts.scroller);
    // Subscribed before any data is set, so the first cards the list binds also get their
    // progress, access record and click handler.
    _dataViews = _scrollerController->OnSetDataViewValue.Subscribe(
        [this](UI::ScrollerDataView<Protocol::EpisodeResource>& view, int index,
               const Protocol::EpisodeResource* item) { OnSetDataViewValue(view, index, item); });
}

void ComicEpisodesScreenBase::Start()
{
    BaseScreen::Start();
    if (_parts.topPaddingSetter)
        _parts.topPaddingSetter->UpdatePadding();
}

void ComicEpisodesScreenBase::OnDestroy()
{
    // Cancelling comes first, so that work still pending on the token is told to stop before the
    // state it would use is taken apart.
    _lifetime.Cancel();
    ReleaseMultipageRequest();
    _dataViews.Reset();
    _accessUpdated.Reset();
    _readPageOpened.Reset();
    _languageChanging.Reset();
    _progressReceived.Reset();
    _progressInvalidated.Reset();
    _subscriptionsChanged.Reset();
    _unlockPopupClosed.Reset();
    _itemCardEpisodeComicsCache.clear();
    // The controller points at _episodes, which is declared after it and so would be destroyed
    // before it. Resetting here ends the controller while the vector still exists.
    _scrollerController.reset();
    BaseScreen::OnDestroy();
}

std::string ComicEpisodesScreenBase::CurrentLanguage() const
{
    std::string code = _localizationManager ? _localizationManager->CurrentLanguageCode() : "en";
    // Lower case gives requests and locale comparisons one form, so en-US becomes en-us. The
    // unsigned char parameter matters: tolower is undefined for negative values other than EOF.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

void ComicEpisodesScreenBase::Setup(std::shared_ptr<Protocol::ToonResource> toon,
                                    const std::vector<Protocol::EpisodeProgressData>& progress,
                                    std::shared_ptr<Protocol::ToonAccessData> access, BaseScreen* parent)
{
    // Only the first call counts, even one without a title. A repeated call would otherwise
    // replace the loader and report the screen as opened again.
    if (_isInitialized)
        return;
    _isInitialized = true;
    if (!toon) {
        Vessik::LogError("Unable to set up the episodes screen without a title", LogChannel);
        return;
    }
    _toonAccessData = std::move(access);
    _toonResource = std::move(toon);
    _initialEpisodeProgressDataItems = progress;
    // Only whether it was the reader matters later; the parent may be gone by then.
    _openedFromReader = dynamic_cast<Reader::ReadPageScreen*>(parent) != nullptr;

    if (_accountSpecificStorage) {
        auto data = _accountSpecificStorage->GetOrNew<StorageSystem::EpisodesReadingSaveData>();
        if (data) {
            if (!data->episodesIdByToonId)
                data->episodesIdByToonId.emplace();
            _episodesReadingSaveData = &*data;
        }
    }
    // The id is read from the member because toon is empty after the move above.
    InitPassBanner(_toonResource->id, _toonAccessData);
    InitMultipageRequest();

    const int toonId = _toonResource->id;
    if (_localizationManager)
        _languageChanging = _localizationManager->OnBeforeLanguageChanged().Subscribe(
            [this](const std::string& locale) { OnBeforeLanguageChanged(locale); });
    if (_toonsAccessManager)
        _accessUpdated = _toonsAccessManager->OnToonAccessDataUpdated().Subscribe(
            [this](int id, std::shared_ptr<Protocol::ToonAccessData> record) {
                OnToonAccessUpdated(id, std::move(record));
            });
    if (_readingProgressService) {
        // The event names the title it concerns, and progress of other titles must not redraw this
        // list.
        _progressReceived = _readingProgressService->OnReadingProgressReceived().Subscribe(
            [this](int id, const Reader::ToonReadingProgressService::Progress&) {
                if (_toonResource && _toonResource->id == id)
                    Refresh();
            });
        // The task's result is dropped here. Fresh data shows up when the service raises the
        // received event, whose handler above refreshes the cards.
        _progressInvalidated = _readingProgressService->OnReadingProgressInvalidated().Subscribe([this](int id) {
            if (_toonResource && _toonResource->id == id)
                _readingProgressService->GetReadingProgressAsync(id).Forget();
        });
        // Requested once both handlers are in place, so that an answer coming at once is not
        // missed.
        _readingProgressService->GetReadingProgressAsync(toonId).Forget();
    }
    if (_subscriptionManager && _toonsAccessManager)
        _subscriptionsChanged = _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] {
            // A new record reaches the screen through the access event.
            if (_toonResource)
                _toonsAccessManager->GetToonAccess(_toonResource->id, false, _lifetime.Token()).Forget();
        });
    SendScreenOpenEvent();
    Refresh();
}

void ComicEpisodesScreenBase::InitPassBanner(int toonId, const std::shared_ptr<Protocol::ToonAccessData>& access)
{
    if (_parts.initPassBanner)
        _parts.initPassBanner(toonId, access);
    // The banner shown or hidden moves where the list starts.
    if (_parts.topPaddingSetter)
        _parts.topPaddingSetter->UpdatePadding();
}

void ComicEpisodesScreenBase::SendScreenOpenEvent()
{
    if (_toonResource && _contentScreenOpenAnalytics)
        _contentScreenOpenAnalytics->SendScreenOpenAnalytics(AnalyticsScreenId(), *_toonResource);
}

// Needs _toonResource to be set, since both the request and the choice of fields read it. Without
// a client the screen stays open with an empty list.
void ComicEpisodesScreenBase::InitMultipageRequest()
{
    if (!_client) {
        Vessik::LogError("Unable to load the episodes: no content client", LogChannel);
        return;
    }
    auto request = std::make_shared<Protocol::ListPublishedEpisodesRequest>(_toonResource->id);
    request->includeFlags = Protocol::EpisodeIncludeFlags::Media | Protocol::EpisodeIncludeFlags::Toon;
    // Only audio episodes carry the durations the cards show.
    if (Protocol::ToonResourceExtensions::GetToonTypeSingle(*_toonResource) == Protocol::ToonTypeSingle::Audio)
        request->fieldsFlags = Protocol::EpisodeFieldsFlags::Metadata;
    request->SetLocale(CurrentLanguage());
    request->parseResponseInASeparateThread = true;
    _multipageRequest = EpisodesLoader::Create(request, *_client, _localizationManager);
    _loaderEverythingLoaded =
        _multipageRequest->OnEverythingLoaded().Subscribe([this] { OnMultipageRequestEverythingLoaded(); });
    _loaderReset = _multipageRequest->OnDataReset().Subscribe([this] {
        // The loader also announces the sizes of its first page this way; only a dropped list
        // (sizes unknown again) needs loading again.
        if (_multipageRequest && _multipageRequest->Total() < 0)
            OnMultipageRequestResetData();
    });
    // Started after both subscriptions, so a load that completes immediately still fills the list.
    _multipageRequest->LoadEverything();
}

// Handlers are dropped before Dispose, so nothing the loader announces while shutting down reaches
// the screen. A second call finds no loader and does nothing, which lets both a language change
// and OnDestroy call it.
void ComicEpisodesScreenBase::ReleaseMultipageRequest()
{
    _loaderEverythingLoaded.Reset();
    _loaderReset.Reset();
    if (_multipageRequest)
        _multipageRequest->Dispose();
    _multipageRequest.reset();
}

void ComicEpisodesScreenBase::OnMultipageRequestEverythingLoaded()
{
    if (!_multipageRequest || !_scrollerController)
        return;
    const std::string language = CurrentLanguage();
    _episodes.clear();
    // Total counts what was loaded, while _episodes keeps just the entries in the current
    // language. If the third of five lacks it, the list has four rows and the fourth episode sits
    // at index 2.
    for (int index = 0; index < _multipageRequest->Total(); ++index) {
        const EpisodesLoader::Item episode = _multipageRequest->GetOrRequestElementAt(index);
        if (episode && Protocol::EpisodeResourceExtensions::LocalesContains(episode.get(), language))
            _episodes.push_back(*episode);
    }
    // The controller reads _episodes through a pointer. After the first load that pointer is
    // already right, but the refill may have moved the elements, so the reload has to follow
    // before any card is bound again.
    if (_scrollerController->Data() == &_episodes)
        _scrollerController->ReloadData();
    else
        _scrollerController->SetData(&_episodes);
    AutoscrollToCurrentEpisode();
}

void ComicEpisodesScreenBase::OnMultipageRequestResetData()
{
    _multipageRequest->LoadEverything();
    // Scrolls at once only if the loader is already complete; otherwise this returns early and the
    // completion handler scrolls later.
    AutoscrollToCurrentEpisode();
}

// Returns a place counted from 1, with 0 for an episode that is not listed, which the caller turns
// into the top of the list.
int ComicEpisodesScreenBase::PositionOfEpisodeToRead() const
{
    // The list leaves out other languages and numbers may have gaps: the row comes from the
    // episode's place in the list, not from its number.
    for (std::size_t index = 0; index < _episodes.size(); ++index)
        if (_episodes[index].number == _episodeNumberToRead)
            return static_cast<int>(index) + 1;
    return 0;
}

void ComicEpisodesScreenBase::AutoscrollToCurrentEpisode()
{
    // A partly loaded list would give a wrong place for the episode, so every call before
    // completion is ignored; the completion handler calls again.
    if (!_multipageRequest || !_multipageRequest->IsEverythingLoaded() || !_scrollerController ||
        !_scrollerController->Data() || !_parts.scroller)
        return;
    Platform::RecyclingScroller& scroller = *_parts.scroller;
    // Positions are computed from the scroller's own cells, so a scroller that lags behind the
    // data is reloaded before it is asked for one.
    if (scroller.NumberOfCells() != _scrollerController->GetNumberOfCells(scroller))
        _scrollerController->ReloadData();
    const int perRow = _scrollerController->GetDataViewsCountInContainer();
    // The row before the one holding the episode, so that the one above it shows too.
    const int row = (PositionOfEpisodeToRead() - perRow - 1) / perRow;
    // With three cards to a row, place 8 is in row 2, and (8 - 3 - 1) / 3 gives row 1. Place 3
    // gives -1 / 3, which truncates to row 0. Place 1, and 0 for an episode not found, give -1 and
    // leave the list at the top.
    float position = 0.0f;
    if (row >= 0) {
        // The start templates take up cells ahead of the data, so with two of them row 1 is cell
        // 3. Taking off the top padding can make the position negative, hence the clamp below.
        const int cell = static_cast<int>(_parts.scrollerSettings.cellViewTemplatesStart.size()) + row;
        position = scroller.GetScrollPositionForDataIndex(cell) - scroller.Padding().top;
    }
    scroller.SetScrollPosition(std::max(0.0f, position));
}

// Null means that there is nothing to read from yet. OnSetDataViewValue then falls back to the
// progress given to Setup, while Refresh passes the null on.
const std::vector<Protocol::EpisodeProgressData>* ComicEpisodesScreenBase::CachedProgress() const
{
    if (!_readingProgressService || !_toonResource)
        return nullptr;
    return _readingProgressService->GetEpisodeProgressDataItems(_toonResource->id, nullptr);
}

void ComicEpisodesScreenBase::OnSetDataViewValue(UI::ScrollerDataView<Protocol::EpisodeResource>& view, int index,
                                                 const Protocol::EpisodeResource* episode)
{
    (void)index;
    auto* card = dynamic_cast<ItemCardEpisodeBase*>(&view);
    if (!card || !episode)
        return;
    // A recycled card comes back under the same key for another episode, so its entry is
    // overwritten and the cache grows with the number of cards, not of episodes.
    CachedCard& cached = _itemCardEpisodeComicsCache[card];
    cached.card = card->WeakAs<ItemCardEpisodeBase>();
    const auto* cachedList = CachedProgress();
    SetupReadingProgress(*card, cachedList ? cachedList : &_initialEpisodeProgressDataItems);
    card->SetToonAccessData(_toonAccessData);
    // Assigning drops the earlier handler: a recycled card holds one.
    cached.click = card->OnClick().Subscribe([this](ItemCardEpisodeBase& clicked) { OnEpisodeCardClicked(clicked); });
    SetupSelected(*card);
}

void ComicEpisodesScreenBase::SetupReadingProgress(ItemCardEpisodeBase& card,
                                                   const std::vector<Protocol::EpisodeProgressData>* list)
{
    // A null list leaves the card's progress as it is. That differs from a list without a record
    // for this episode, which is passed to the card as null so that a reused card does not keep
    // the previous episode's progress.
    const std::shared_ptr<Protocol::EpisodeResource>& episode = card.EpisodeResource();
    if (!list || !episode || !_toonResource)
        return;
    const auto found = std::find_if(list->begin(), list->end(), [&](const Protocol::EpisodeProgressData& record) {
        return record.episodeId == episode->id;
    });
    const Protocol::EpisodeProgressData* record = found == list->end() ? nullptr : &*found;
    std::optional<float> live;
    float progress = 0.0f;
    // The live value is given only when the reader holds this very episode and the dispatcher has
    // a figure for it; in all other cases the card gets the stored record alone.
    if (_readPageScreenManager && _readingProgressEventDispatcher &&
        _readPageScreenManager->IsCurrentEpisode(_toonResource->id, episode->id) &&
        _readingProgressEventDispatcher->TryGetProgressByEpisodeId(episode->id, progress))
        live = progress;
    card.SetupReadingProgressOrNull(record, live);
}

// On false the output is left untouched, so callers set it beforehand.
bool ComicEpisodesScreenBase::TryGetSavedEpisodeId(int& episodeId) const
{
    if (!_toonResource || !_episodesReadingSaveData || !_episodesReadingSaveData->episodesIdByToonId)
        return false;
    const auto& saved = *_episodesReadingSaveData->episodesIdByToonId;
    const auto found = saved.find(_toonResource->id);
    if (found == saved.end())
        return false;
    episodeId = found->second;
    return true;
}

void ComicEpisodesScreenBase::SetupSelected(ItemCardEpisodeBase& card)
{
    int toRead = 0;
    // The saved episode wins, and the progress service is asked only when there is none. If both
    // fail, the id is put back to 0 in case the failed call wrote to it.
    if (!TryGetSavedEpisodeId(toRead) && (!_toonResource || !_readingProgressService ||
                                          !_readingProgressService->TryGetEpisodeIdToRead(_toonResource->id, toRead)))
        toRead = 0;
    card.SetSelected(card.EpisodeResource() && card.EpisodeResource()->id == toRead);
}

// Cards already destroyed are skipped through their weak references. The order is that of the hash
// map, not of the list.
std::vector<ItemCardEpisodeBase*> ComicEpisodesScreenBase::Cards() const
{
    std::vector<ItemCardEpisodeBase*> cards;
    for (const auto& [key, cached] : _itemCardEpisodeComicsCache)
        if (ItemCardEpisodeBase* card = cached.card.Get())
            cards.push_back(card);
    return cards;
}

void ComicEpisodesScreenBase::Refresh()
{
    if (_parts.topPaddingSetter)
        _parts.topPaddingSetter->UpdatePadding();
    // Until the list has bound a card, only the padding is updated, and the number to read stays
    // as SetupEpisodeNumber left it.
    if (_itemCardEpisodeComicsCache.empty())
        return;
    const auto* list = CachedProgress();
    // Cards returns a separate vector, so a card bound during this loop cannot disturb an
    // iteration over the cache.
    for (ItemCardEpisodeBase* card : Cards()) {
        card->Refresh();
        card->SetToonAccessData(_toonAccessData);
        SetupReadingProgress(*card, list);
        SetupSelected(*card);
    }
    int savedId = 0;
    // A saved id is found only when there is a title, so _toonResource needs no test of its own
    // here.
    if (!TryGetSavedEpisodeId(savedId) || !_toonResource->episodes)
        return;
    for (const auto& episode : *_toonResource->episodes)
        if (episode && episode->id == savedId) {
            // Storage keeps an episode id while scrolling works by number, so the title's own
            // episodes translate one into the other. This replaces the number handed in earlier.
            _episodeNumberToRead = episode->number;
            AutoscrollToCurrentEpisode();
            return;
        }
}

void ComicEpisodesScreenBase::RequestRefreshReadingProgress()
{
    if (_toonResource && _readingProgressService)
        _readingProgressService->GetReadingProgressAsync(_toonResource->id).Forget();
}

void ComicEpisodesScreenBase::OnEpisodeCardClicked(ItemCardEpisodeBase& card)
{
    const std::shared_ptr<Protocol::EpisodeResource>& episode = card.EpisodeResource();
    IScreenManager* screens = ScreenManager();
    if (!episode || !_toonResource || !screens)
        return;
    // The reader already shows this episode, so closing the list is enough to return to it.
    if (_readPageScreenManager && _readPageScreenManager->IsReadPageAlreadyOpened(_toonResource->id, episode->id)) {
        CloseScreen();
        return;
    }
    // Subscribed before the episode is opened further down, so that this very opening closes the
    // list. A list not opened from the reader does not wait for it.
    if (_openedFromReader && _readPageScreenManager)
        if (Platform::Event<>* opened = _readPageScreenManager->ScreenOpenedEvent())
            _readPageOpened = opened->Subscribe([this] { OnReadPageOpened(); });
    auto* drawer = screens->FindScreen<IAllEpisodesBottomDrawerScreen>();
    const bool isShow = Protocol::ToonResourceExtensions::IsShow(*_toonResource);
    // A locked episode goes to the unlock popup, and this method opens nothing else for it.
    if (card.State() == ItemCardEpisodeComicState::Closed) {
        if (!_toonsAccessManager)
            return;
        std::function<void(BaseScreen*)> onCreated;
        if (isShow && drawer) {
            // Held weakly because the drawer may be gone by the time the popup closes.
            Platform::WeakRef<BaseScreen> weakDrawer = drawer->WeakAs<BaseScreen>();
            onCreated = [this, weakDrawer](BaseScreen* popup) {
                _unlockPopupClosed = popup->OnClose().Subscribe([this, weakDrawer] {
                    _unlockPopupClosed.Reset();
                    if (BaseScreen* alive = weakDrawer.Get())
                        alive->TryCloseScreenIfOpened();
                });
            };
        }
        // The token ties the opening to this screen: OnDestroy cancels it, which matters because
        // onCreated captures this.
        EpisodeUnlockPopupOpener::OpenAsync(screens, _toonsAccessManager, episode, _toonResource, _lifetime.Token(),
                                            std::move(onCreated))
            .Forget();
        return;
    }
    if (_readPageScreenManager)
        Protocol::EpisodeResourceExtensions::OpenScreenByContentType(*episode, *screens, *_readPageScreenManager,
                                                                     false);
    // For a show the drawer is closed right here, without waiting for a read page to open.
    if (isShow && drawer)
        drawer->TryCloseScreenIfOpened();
}

void ComicEpisodesScreenBase::OnToonAccessUpdated(int toonId, std::shared_ptr<Protocol::ToonAccessData> access)
{
    // Updates arrive with a title id, and another title's record must not replace the one the
    // cards use.
    if (!_toonResource || _toonResource->id != toonId)
        return;
    _toonAccessData = std::move(access);
    Refresh();
}

void ComicEpisodesScreenBase::OnBeforeLanguageChanged(const std::string& newLocale)
{
    std::string locale = newLocale;
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    // The screen stays when the title exists in the new language. Otherwise the loader is released
    // before closing, so that the change cannot start another load for a list about to go.
    if (!_toonResource || Protocol::ToonResourceExtensions::IsLocaleSupported(*_toonResource, locale))
        return;
    ReleaseMultipageRequest();
    CloseScreen();
}

void ComicEpisodesScreenBase::OnReadPageOpened()
{
    // Dropped so that a read page opened later does not ask for the close a second time.
    _readPageOpened.Reset();
    CloseScreen(true);
}

void ComicEpisodesScreenBase::OnScreenFocusEnter()
{
    BaseScreen::OnScreenFocusEnter();
    // Focus can come before Setup, or after one that had no title; there is nothing to show or
    // report in either case.
    if (!_isInitialized || !_toonResource)
        return;
    RequestRefreshReadingProgress();
    Refresh();
    // Refresh scrolls only when it finds a saved episode among the title's own, so this call
    // covers a number that came from SetupEpisodeNumber alone.
    AutoscrollToCurrentEpisode();
    SendScreenOpenEvent();
}

} // namespace Orvane::Series
