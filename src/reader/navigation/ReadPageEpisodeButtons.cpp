/*
 * Runs the previous, next and all-episodes buttons, taking the toon and its neighbour episodes
 * from the ToonResourceWrapper, whose two events lead to Refresh. A neighbour tap either scrolls
 * or goes on to OpenEpisodeAsync, which needs access data before it decides what to show. The
 * all-episodes tap works the other way round: it creates the drawer first and fills it when the
 * access data arrives. Both kinds of tap are coroutines with an in-progress flag against repeated
 * taps. They keep the destroy token in a local, so that after an await they can tell whether the
 * component may still be touched.
 */
#include "src/reader/navigation/ReadPageEpisodeButtons.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/navigation/ReaderNavigationServices.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/series/IAllEpisodesReaderDrawerScreen.h"

namespace Orvane::Reader {

// Forwards the scroller interface to a concrete ReadPageScrollController, so the tap code depends
// on the interface alone. It holds a reference, so the controller must outlive the adapter.
class ReadPageEpisodeButtons::ScrollControllerAdapter final : public IReadPageEpisodeScroller {
public:
    explicit ScrollControllerAdapter(ReadPageScrollController& controller) : _controller(controller) { }
    bool ScrollInProgress() const override { return _controller.ScrollInProgress(); }
    void ScrollToEpisodeStart(int episodeId) override { _controller.ScrollToEpisodeStart(episodeId); }

private:
    ReadPageScrollController& _controller;
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// ScrollControllerAdapter, which exists only in this source file.
ReadPageEpisodeButtons::ReadPageEpisodeButtons() = default;
ReadPageEpisodeButtons::~ReadPageEpisodeButtons() = default;

// Wraps the controller in an owned adapter. Passing null drops the adapter and also clears a
// scroller given through SetEpisodeScroller, since both setters write the same pointer and the
// later call wins.
void ReadPageEpisodeButtons::SetScrollController(ReadPageScrollController* scrollController)
{
    _scrollControllerAdapter =
        scrollController ? std::make_unique<ScrollControllerAdapter>(*scrollController) : nullptr;
    // Has to follow the assignment above, which destroys the previous adapter; the raw pointer
    // would otherwise still refer to that one.
    _scrollController = _scrollControllerAdapter.get();
}

void ReadPageEpisodeButtons::Inject(Platform::Container& container)
{
    // A service that can't be resolved leaves its pointer null, and the tap handlers check for
    // that before use.
    _screenManager = container.TryResolve<IScreenManager>();
    _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _readPageScreenManager = ReaderNavigationServices::ResolveReadPageScreenManager(container);
    _popupHelper = container.TryResolve<ReadPagePopupHelper>();
    _universalPopupHelper = container.TryResolve<UniversalPopupHelper>();
    _accountSpecificStorage = container.TryResolve<StorageSystem::AccountSpecificStorage>();
    _readingProgressService = container.TryResolve<ToonReadingProgressService>();
}

void ReadPageEpisodeButtons::Awake()
{
    // The handlers are coroutines started with Forget, so the click returns at once and nobody
    // waits for them; they catch standard exceptions from their lookups themselves.
    if (_allEpisodesButton)
        _allEpisodesClicked = _allEpisodesButton->onClick.Subscribe([this] { OnAllEpisodesTap().Forget(); });
    if (_previousEpisodeButton)
        _previousClicked = _previousEpisodeButton->onClick.Subscribe([this] { OnNeighbourTap(false).Forget(); });
    if (_nextEpisodeButton)
        _nextClicked = _nextEpisodeButton->onClick.Subscribe([this] { OnNeighbourTap(true).Forget(); });
}

// Without a ToonResourceWrapper nothing is subscribed and the buttons keep the state they came
// with. The closing Refresh covers a toon that was loaded before the subscriptions were made;
// later changes arrive through the events.
void ReadPageEpisodeButtons::Start()
{
    if (!_toonResourceWrapper)
        return;
    // Warms the progress cache the drawer shows.
    if (_readingProgressService && _toonResourceWrapper->GetToonResource())
        _readingProgressService->GetReadingProgressAsync(_toonResourceWrapper->ToonId()).Forget();
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { OnEpisodesChanged(); });
    _currentEpisodeChanged = _toonResourceWrapper->OnCurrentEpisodeChanged().Subscribe([this] { OnEpisodesChanged(); });
    Refresh();
}

void ReadPageEpisodeButtons::OnDestroy()
{
    // The subscriptions go first so that no toon or drawer event calls back into a component being
    // torn down. The cancel then tells a suspended tap to return without touching members.
    _toonResourceUpdated.Reset();
    _currentEpisodeChanged.Reset();
    _drawerClosed.Reset();
    _destroyCancellationTokenSource.Cancel();
}

void ReadPageEpisodeButtons::OnEpisodesChanged()
{
    Refresh();
    // An unlock made meanwhile (auto-unlock among them) is seen by the next lookup.
    _toonAccessDataForceUpdateRequired = true;
}

// Reads both neighbours afresh from the wrapper. While no toon is loaded, buttons and labels stay
// as they are.
void ReadPageEpisodeButtons::Refresh()
{
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        return;
    // A missing neighbour hides its button, as at the first or last episode. The label is written
    // only for an existing episode: with episode 6 next, its "num" becomes "6", and if there is no
    // next one the hidden label keeps its old text.
    const auto show = [](Platform::Button* button, Localization::TextLocalizer* label,
                         const std::shared_ptr<Protocol::EpisodeResource>& episode) {
        if (button)
            button->GetNode().SetActive(episode != nullptr);
        if (episode && label)
            label->Localize("num", std::to_string(episode->number));
    };
    show(_nextEpisodeButton, _nextEpisodeButtonLabel, _toonResourceWrapper->GetNextEpisode());
    show(_previousEpisodeButton, _previousEpisodeButtonLabel, _toonResourceWrapper->GetPreviousEpisode());
}

// Shared by both neighbour buttons, with next choosing the direction. Taps are ignored while an
// earlier switch is being looked up or an animated jump runs, because the neighbour is relative to
// an episode that may be about to change.
Platform::Task<> ReadPageEpisodeButtons::OnNeighbourTap(bool next)
{
    if (_episodeSwitchInProgress || (_scrollController && _scrollController->ScrollInProgress()) ||
        !_toonResourceWrapper)
        co_return;
    std::shared_ptr<Protocol::EpisodeResource> episode =
        next ? _toonResourceWrapper->GetNextEpisode() : _toonResourceWrapper->GetPreviousEpisode();
    if (!episode)
        co_return;
    // An episode already in the list needs no access lookup. The method returns here even without
    // a scroller, so a loaded episode is not opened a second time.
    if (_toonResourceWrapper->IsEpisodeLoaded(episode->id)) {
        if (_scrollController)
            _scrollController->ScrollToEpisodeStart(episode->id);
        co_return;
    }
    // Taken before the await and kept in the coroutine frame, so it can be read afterwards without
    // going through the component.
    const Platform::CancellationToken destroyed = _destroyCancellationTokenSource.Token();
    _episodeSwitchInProgress = true;
    try {
        Platform::Task<> opening = OpenEpisodeAsync(std::move(episode));
        co_await opening;
    } catch (const std::exception& exception) {
        // After destruction neither logging nor resetting the flag matters, so the coroutine
        // leaves before it reaches a member.
        if (destroyed.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string(next ? "Unexpected exception trying to open next episode, exception = "
                                          : "Unexpected exception trying to open previous episode, exception = ") +
                             exception.what(),
                         LogChannel);
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    // Reached after success and after a logged exception alike, so a failed open doesn't leave
    // both neighbour buttons dead.
    _episodeSwitchInProgress = false;
}

// Fetches the account's access data, then opens the episode or offers to unlock it. It catches
// nothing itself: exceptions pass to OnNeighbourTap, which logs them. When no access data comes,
// the tap ends without a popup.
Platform::Task<> ReadPageEpisodeButtons::OpenEpisodeAsync(std::shared_ptr<Protocol::EpisodeResource> episode)
{
    const Platform::CancellationToken destroyed = _destroyCancellationTokenSource.Token();
    if (!_toonsAccessManager)
        co_return;
    const std::shared_ptr<Protocol::ToonResource> toon = _toonResourceWrapper->GetToonResource();
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
        _toonsAccessManager->GetToonAccess(toon->id, _toonAccessDataForceUpdateRequired, destroyed);
    const std::shared_ptr<Protocol::ToonAccessData> access = co_await fetching;
    if (destroyed.IsCancellationRequested() || !access)
        co_return;
    // Cleared only once data has arrived. If the lookup throws or returns null, the flag stays set
    // and the next tap asks for fresh data again.
    _toonAccessDataForceUpdateRequired = false;
    if (_toonsAccessManager->HasEpisodeAccess(access.get(), episode->id)) {
        if (_readPageScreenManager)
            _readPageScreenManager->OpenOrUpdateAsync(toon->id, episode->id, false);
        // An episodes screen that can be found is given the new number as well, so that it matches
        // the episode being opened.
        if (_screenManager)
            if (auto* episodesScreen = _screenManager->FindScreen<Series::IComicEpisodesScreenBase>())
                episodesScreen->SetupEpisodeNumber(episode->number);
        co_return;
    }
    if (_popupHelper)
        _popupHelper->ShowUnlockPopup(toon, episode, access, false);
}

// Creates the drawer before the access lookup, so it is there while the data loads, then fills or
// closes it. The flag keeps a second tap from creating another drawer in the meantime.
Platform::Task<> ReadPageEpisodeButtons::OnAllEpisodesTap()
{
    if (_allEpisodesButtonInProgress || !_toonResourceWrapper || !_toonResourceWrapper->GetToonResource() ||
        !_screenManager || !_toonsAccessManager)
        co_return;
    _allEpisodesButtonInProgress = true;
    const Platform::CancellationToken destroyed = _destroyCancellationTokenSource.Token();
    const std::shared_ptr<Protocol::ToonResource> toon = _toonResourceWrapper->GetToonResource();
    std::string_view screenType;
    if (toon->type == Protocol::ToonResource::ComicType)
        screenType = Series::IAllEpisodesReaderDrawerScreen::ComicScreenType;
    else if (toon->type == Protocol::ToonResource::NovelType)
        screenType = Series::IAllEpisodesReaderDrawerScreen::NovelScreenType;
    else if (toon->type == Protocol::ToonResource::ShowType)
        screenType = Series::IAllEpisodesReaderDrawerScreen::ShowScreenType;
    // No branch matched the toon's type, so there is no screen to create. The flag is released by
    // hand because this return skips the reset at the end.
    if (screenType.empty()) {
        Vessik::LogError("Unknown ToonResource type, type = " + toon->type, LogChannel);
        _allEpisodesButtonInProgress = false;
        co_return;
    }
    try {
        auto* drawer = dynamic_cast<Series::IAllEpisodesReaderDrawerScreen*>(_screenManager->CreateScreen(screenType));
        // The reader may close the drawer during the lookup. The callback then nulls the local
        // pointer held in the coroutine frame, and the code after the await skips the drawer.
        if (drawer)
            _drawerClosed = drawer->OnClose().Subscribe([&drawer] { drawer = nullptr; });
        // Passes true for the forced update, unlike a neighbour tap, which asks for that only
        // after the episodes changed.
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
            _toonsAccessManager->GetToonAccess(toon->id, true, destroyed);
        const std::shared_ptr<Protocol::ToonAccessData> access = co_await fetching;
        if (destroyed.IsCancellationRequested())
            co_return;
        // The callback refers to a local of this block, so it is dropped as soon as the wait is
        // over. This also keeps the CloseScreen call below from running it.
        _drawerClosed.Reset();
        if (!access) {
            // A drawer without access data would show every episode locked.
            if (drawer)
                drawer->CloseScreen(true);
            if (_universalPopupHelper)
                _universalPopupHelper->ShowNoConnectionPopup();
        } else if (drawer) {
            // May be null when no episode is current. The read mark is then not saved, and the
            // drawer gets episode number 0 with the toon's episode count, for example 0 and 40.
            const auto& current = _toonResourceWrapper->CurrentEpisodeResource();
            if (_accountSpecificStorage && current)
                StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(*_accountSpecificStorage, toon->id,
                                                                                   current->id);
            // Stands in when there is no progress service or it has no items, because Setup takes
            // a list and not a pointer.
            const std::vector<Protocol::EpisodeProgressData> noProgress;
            const auto* progress = _readingProgressService
                                       ? _readingProgressService->GetEpisodeProgressDataItems(toon->id, nullptr)
                                       : nullptr;
            drawer->Setup(toon, progress ? *progress : noProgress, access, _screen);
            drawer->SetupEpisodeNumber(current ? current->number : 0, toon->episodesCount);
        }
    } catch (const std::exception& exception) {
        if (destroyed.IsCancellationRequested())
            co_return;
        // An exception skips the reset in the try block, so the callback into the finished block
        // has to be dropped here.
        _drawerClosed.Reset();
        Vessik::LogError(std::string("Unexpected exception trying to show all episodes, exception = ") +
                             exception.what(),
                         LogChannel);
    }
    _allEpisodesButtonInProgress = false;
}

} // namespace Orvane::Reader
