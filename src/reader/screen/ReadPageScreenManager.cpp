/*
 * Opens, reloads and extends the reader screen. OpenOrUpdateAsync either appends an episode to the
 * open screen or starts LoadAsync, which fetches the title, then the other formats of its story
 * group, then the episode's content, and only after that creates or reuses the screen. Loads share
 * one screen pointer, title wrapper and request controller, which are dropped together when the
 * screen closes or a load fails. Each load carries a numbered ticket; when it resumes from an
 * await it checks for disposal and for a newer load before it touches that shared state.
 */
#include "src/reader/screen/ReadPageScreenManager.h"

#include <algorithm>
#include <exception>

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/requests/catalogue/ShowToonsInAStoryGroupRequestV2.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/NovelFormatConfig.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/reader/GetChapterRequestController.h"
#include "src/reader/GetStripWithSlicesRequestController.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/RequestControllerWrapper.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellTemplates.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreenManagerCore.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Reader {

// One full (re)load: its place in the order of loads and its hold on the blocker, whose
// address is the blocker's owner key.
struct ReadPageScreenManager::LoadTicket {
    // Compared with the manager's _generation; a difference means a newer load has started.
    int generation = 0;
    // Set just before blocking and cleared just before unblocking, so that the timeout, Release
    // and TerminateAsync between them undo the block once.
    bool holdsBlocker = false;
    // Serves as a timer only: its cancellation runs onSafetyTimeout and does not stop the load.
    Platform::CancellationTokenSource safety;
    // Declared after the source so that it ends first and never runs on destruction.
    Platform::CancellationRegistration onSafetyTimeout;
};

ReadPageScreenManager::ReadPageScreenManager(ScreenManagerCore& screenManager, UiBlocker& uiBlocker,
                                             PerReaderObjects perReaderObjects,
                                             Localization::ILocalizationManager& localizationManager,
                                             StorageSystem::AccountSpecificStorage& accountSpecificStorage,
                                             UniversalPopupHelper& universalPopupHelper,
                                             Protocol::IGameClient& networkClient,
                                             Commerce::IAutoUnlockService& autoUnlockService,
                                             Analytics::IAppsFlyerAnalytics& appsFlyerAnalytics)
    : _screenManager(screenManager), _uiBlocker(uiBlocker), _perReaderObjects(std::move(perReaderObjects)),
      _localizationManager(localizationManager), _accountSpecificStorage(accountSpecificStorage),
      _universalPopupHelper(universalPopupHelper), _networkClient(networkClient), _autoUnlockService(autoUnlockService),
      _appsFlyerAnalytics(appsFlyerAnalytics)
{
}

namespace {

// The title wrapper and the content source with what they need from the container; the novel
// source measures paragraphs at the width of the screens layer in canvas units (the width the
// paragraph cells get, not the window's pixels) with the reader's paragraph look.
ReadPageScreenManager::PerReaderObjects PerReaderObjectsFrom(Platform::Container& container)
{
    // The lambdas below hold references to these services, so the services must outlive the
    // returned factories.
    auto& screens = container.Resolve<ScreenManager>();
    auto& localization = container.Resolve<Localization::LocalizationManager>();
    auto& client = container.Resolve<Protocol::IGameClient>();
    auto& novelSettings = container.Resolve<ReadPageNovelSettingsController>();
    auto& emoji = container.Resolve<Localization::IEmojiTransform>();
    // May be absent; the chapter source then gets a null NovelFormatConfig.
    auto* gameBalance = container.TryResolve<Config::GameBalanceController>();
    // Chapter sources receive this by plain reference; the shared_ptr copies inside the lambdas
    // are what keep it alive.
    auto textHeights = std::make_shared<TextHeightCalculator>();
    // Factories instead of finished objects, because LoadAsync needs a new pair after each close
    // or failed load.
    return {[&localization] { return std::make_shared<ToonResourceWrapper>(localization); },
            [&client, &novelSettings, &emoji, gameBalance, textHeights, &screens] {
                RequestControllerWrapper::Instantiator sources{
                    [&client] { return std::make_unique<GetStripWithSlicesRequestController>(client); },
                    [&client, &novelSettings, &emoji, gameBalance, textHeights, &screens] {
                        // The layer width and the novel config go in as callbacks, so they are
                        // read at the time of each call and not fixed when the source is made.
                        return std::make_unique<GetChapterRequestController>(
                            client, *textHeights, novelSettings, ReadPageCellTemplates::ParagraphTextSettings(),
                            [&screens] { return screens.Layer().Transform().GetRect().width; },
                            [gameBalance] {
                                return gameBalance
                                           ? gameBalance->GetConfig<NovelFormatConfig>(FirebaseNames::NovelFormatConfig)
                                           : nullptr;
                            },
                            emoji);
                    }};
                return std::make_shared<RequestControllerWrapper>(std::move(sources));
            }};
}

} // namespace

ReadPageScreenManager::ReadPageScreenManager(Platform::Container& container)
    : ReadPageScreenManager(container.Resolve<ScreenManager>(), container.Resolve<UiBlocker>(),
                            PerReaderObjectsFrom(container), container.Resolve<Localization::ILocalizationManager>(),
                            container.Resolve<StorageSystem::AccountSpecificStorage>(),
                            container.Resolve<UniversalPopupHelper>(), container.Resolve<Protocol::IGameClient>(),
                            container.Resolve<Commerce::IAutoUnlockService>(),
                            container.Resolve<Analytics::IAppsFlyerAnalytics>())
{
}

ReadPageScreenManager::~ReadPageScreenManager()
{
    // Loads may still be suspended here; Dispose cancels the token they check before using the
    // manager again.
    Dispose();
}

void ReadPageScreenManager::Initialize()
{
    // Until this runs, a language change does not reload the open episode.
    _languageChanged = _localizationManager.OnLanguageChanged().Subscribe(
        [this](const std::string& languageCode) { OnLanguageChanged(languageCode); });
}

void ReadPageScreenManager::Dispose()
{
    _languageChanged.Reset();
    _screenClosed.Reset();
    // Suspended loads hold their own copy of this token and return on seeing it cancelled, without
    // touching members.
    _lifetime.Cancel();
    // The timeout callbacks capture this. A suspended load can keep its ticket alive after the
    // list is cleared, so each registration has to be ended explicitly or its timer could call
    // into a destroyed manager.
    for (const auto& ticket : _tickets)
        ticket->onSafetyTimeout.Reset();
    _tickets.clear();
}

bool ReadPageScreenManager::IsReadPageAlreadyOpened(int toonId, int episodeId) const
{
    // Stricter than IsCurrentEpisode, as it also needs a screen. During a first open of title 7,
    // episode 3, the wrapper is filled before the content arrives: IsCurrentEpisode(7, 3) is then
    // already true while this is still false.
    return _readPageScreen && _toonResourceWrapper && _toonResourceWrapper->GetToonResource() &&
           _toonResourceWrapper->ToonId() == toonId && _toonResourceWrapper->CurrentEpisodeId() == episodeId;
}

bool ReadPageScreenManager::IsCurrentEpisode(int toonId, int episodeId) const
{
    return _toonResourceWrapper && _toonResourceWrapper->GetToonResource() &&
           _toonResourceWrapper->ToonId() == toonId && _toonResourceWrapper->CurrentEpisodeId() == episodeId;
}

void ReadPageScreenManager::OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable)
{
    // Appending needs an open screen showing this same title and an episode the wrapper calls
    // loadable; if one condition fails, the whole reader is loaded again. An append takes no
    // ticket, so it does not supersede a load in progress.
    if (isAutoUnlockApplicable && _autoUnlockService.IsAutoUnlockEnabled(toonId) && _readPageScreen &&
        _toonResourceWrapper && _toonResourceWrapper->GetToonResource() && _toonResourceWrapper->ToonId() == toonId &&
        _toonResourceWrapper->IsEpisodeLoadable(episodeId)) {
        // LoadAsync saves the read episode itself; this path bypasses it and has to do the same.
        StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(_accountSpecificStorage, toonId, episodeId);
        AppendAsync(episodeId, _lifetime.Token()).Forget();
        return;
    }
    // The ticket is taken before the load starts, which makes earlier loads stale at once.
    LoadAsync(toonId, episodeId, TakeTicket()).Forget();
}

Platform::Task<> ReadPageScreenManager::AppendAsync(int episodeId, Platform::CancellationToken token)
{
    // Nobody awaits this task, so its failures end here.
    try {
        Platform::Task<> appending = _readPageScreen->LoadAdditionalEpisode(episodeId);
        co_await appending;
    } catch (const Network::NetworkException&) {
        // The token was passed by value, so it can be read even after the manager is gone; the
        // popup helper is a member and may be used only while the token is not cancelled.
        if (!token.IsCancellationRequested())
            _universalPopupHelper.ShowNoConnectionPopup();
    } catch (const Platform::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Vessik::LogError(std::string("Unable to append the episode, message = ") + e.what(), LogChannel);
    }
}

std::shared_ptr<ReadPageScreenManager::LoadTicket> ReadPageScreenManager::TakeTicket()
{
    auto ticket = std::make_shared<LoadTicket>();
    // With _generation at 4, the new ticket gets 5, and the load holding 4 finds itself superseded
    // at its next check.
    ticket->generation = ++_generation;
    // Lets Dispose reach the timers of loads that are still suspended.
    _tickets.push_back(ticket);
    return ticket;
}

bool ReadPageScreenManager::IsSuperseded(const LoadTicket& ticket) const
{
    // Only the latest ticket matches. The counter is not lowered when a load ends, so a stale
    // ticket never becomes current again.
    return ticket.generation != _generation;
}

void ReadPageScreenManager::EndSafetyTimeout(LoadTicket& ticket)
{
    // Unregistered before the source is disposed, so the timeout can no longer unblock for this
    // ticket.
    ticket.onSafetyTimeout.Reset();
    ticket.safety.Dispose();
    // Drops the manager's share of the ticket. Callers must hold their own shared_ptr, since
    // Release and TerminateAsync go on using the ticket after this.
    std::erase_if(_tickets, [&ticket](const auto& held) { return held.get() == &ticket; });
}

void ReadPageScreenManager::Release(LoadTicket& ticket)
{
    // The timeout ends first, leaving this method alone to decide about the block. If the timeout
    // has already fired, holdsBlocker is false and only the bookkeeping is left to do.
    EndSafetyTimeout(ticket);
    if (ticket.holdsBlocker) {
        ticket.holdsBlocker = false;
        _uiBlocker.Unblock(&ticket);
    }
}

void ReadPageScreenManager::ClearReferences()
{
    // Only the manager's hold ends here: the screen has its own shares of the wrapper and
    // controller. All three go together so that the next load cannot pair a new screen with old
    // objects.
    _readPageScreen = nullptr;
    _requestController.reset();
    _toonResourceWrapper.reset();
}

void ReadPageScreenManager::SetIsLoading(bool value)
{
    // Listeners hear changes only. If a second load starts while the first is running, the flag is
    // already true and no second notification is sent.
    if (_isLoading == value)
        return;
    _isLoading = value;
    _onLoadingChanged.Invoke();
}

Platform::Task<> ReadPageScreenManager::LoadAsync(int toonId, int episodeId, std::shared_ptr<LoadTicket> ticket)
{
    // A local copy, because after an await the manager may be destroyed and _lifetime with it.
    // That is why this token is checked before any member is used.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    SetIsLoading(true);
    if (_readPageScreen)
        _readPageScreen->OnBeforeUpdate();

    // Set before the await, so a load that is superseded or times out while still blocking gives
    // its hold back too.
    ticket->holdsBlocker = true;
    Platform::Task<> blocking = _uiBlocker.BlockAsync(ticket.get(), std::string(LogChannel));
    LoadTicket* held = ticket.get();
    // Captures a raw pointer because the ticket owns this registration; a shared_ptr here would
    // make the ticket keep itself alive.
    ticket->onSafetyTimeout = ticket->safety.Token().Register([this, held] {
        if (!held->holdsBlocker)
            return;
        Vessik::LogWarning("The reader held the input blocker too long, released", LogChannel);
        // The load continues after this; its later Release sees false and does not unblock again.
        held->holdsBlocker = false;
        _uiBlocker.Unblock(held);
    });
    // Starts before the blocker is awaited, so the time spent blocking counts towards the limit.
    ticket->safety.CancelAfter(BlockerSafetyTimeoutMs, Platform::DelayType::Realtime);
    try {
        co_await blocking;
    } catch (const std::exception&) {
        // The blocker went away; the load goes on without it.
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    // A superseded load gives back only its own hold. The loading flag and the shared references
    // now belong to the newer load and stay as they are.
    if (IsSuperseded(*ticket)) {
        Release(*ticket);
        co_return;
    }

    Platform::Task<ToonLoad> loadingToon = LoadToonResourceAsync(toonId);
    const ToonLoad toon = co_await loadingToon;
    if (lifetime.IsCancellationRequested())
        co_return;
    if (IsSuperseded(*ticket)) {
        Release(*ticket);
        co_return;
    }
    // A null title means failure, and toon.failure picks the popup that TerminateAsync shows.
    if (!toon.toonResource) {
        Platform::Task<> terminating = TerminateAsync(ticket, toon.failure);
        co_await terminating;
        co_return;
    }

    Platform::Task<StoryLoad> loadingStory = LoadToonsInAStoryAsync(toon.toonResource);
    const StoryLoad story = co_await loadingStory;
    if (lifetime.IsCancellationRequested())
        co_return;
    if (IsSuperseded(*ticket)) {
        Release(*ticket);
        co_return;
    }
    // Null means the request failed; an empty list is a valid result and lets the load continue.
    if (!story.toonResources) {
        Platform::Task<> terminating = TerminateAsync(ticket, story.failure);
        co_await terminating;
        co_return;
    }

    // Tested again because the screen may have been closed during the awaits above, which clears
    // the pointer.
    if (_readPageScreen)
        _screenManager.BringScreenToTop(*_readPageScreen);
    // Null on a first open and after a close or failure. A reload keeps the existing pair, the
    // same objects the open screen was given.
    if (!_toonResourceWrapper)
        _toonResourceWrapper = _perReaderObjects.toonResourceWrapper();
    if (!_requestController)
        _requestController = _perReaderObjects.requestController();
    _requestController->Initialize(toon.toonResource);

    // The outcome is recorded and acted on after the try block, because C++ does not allow
    // co_await inside a catch handler. Connection is the default, so the network handler only has
    // to set the flag.
    bool contentFailed = false;
    Failure contentFailure = Failure::Connection;
    try {
        _toonResourceWrapper->Initialize(toon.toonResource, episodeId);
        _toonResourceWrapper->SetOtherFormatToonResources(story.toonResources);
        // Stored before the content is requested, so the episode is remembered even if its content
        // then fails to load.
        StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(_accountSpecificStorage, toonId, episodeId);
        _requestController->Reset();
        Platform::Task<> sending = _requestController->SendRequest(episodeId);
        co_await sending;
    } catch (const Network::NetworkException&) {
        contentFailed = true;
    } catch (const std::exception& e) {
        if (!lifetime.IsCancellationRequested())
            Vessik::LogError(std::string("Unexpected exception occured, message = ") + e.what(), LogChannel);
        contentFailed = true;
        contentFailure = Failure::Content;
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (IsSuperseded(*ticket)) {
        Release(*ticket);
        co_return;
    }
    if (contentFailed) {
        Platform::Task<> terminating = TerminateAsync(ticket, contentFailure);
        co_await terminating;
        co_return;
    }

    // The wrapper and request controller must exist by now: the new screen's installer reads them
    // from this manager.
    if (!_readPageScreen) {
        auto* screen = _screenManager.CreateScreen<ReadPageScreen>();
        if (!screen) {
            Vessik::LogError("Unable to create the reader screen", LogChannel);
            Platform::Task<> terminating = TerminateAsync(ticket, Failure::Content);
            co_await terminating;
            co_return;
        }
        _readPageScreen = screen;
        screen->Init();
        // Assigning replaces the subscription to an earlier screen. When the reader closes, the
        // next load starts from empty references.
        _screenClosed = screen->OnClose().Subscribe([this] { ClearReferences(); });
    } else {
        _readPageScreen->OnScreenManagerReuseScreenInstance();
    }
    // Listeners run while the loading flag is still true. The flag then drops before the input
    // blocker does, as a comic keeps the blocker until its initial loading is over.
    _onScreenOpened.Invoke();
    SetIsLoading(false);

    Platform::Task<> waiting = WaitForStripInitialLoadingAndUnblock(ticket);
    co_await waiting;
    // Checked once more so that an episode replaced during the wait is not reported as started.
    if (lifetime.IsCancellationRequested() || IsSuperseded(*ticket))
        co_return;
    _appsFlyerAnalytics.SendEpisodeStartedAccumulatedEventIfRequired(episodeId);
}

Platform::Task<ReadPageScreenManager::ToonLoad> ReadPageScreenManager::LoadToonResourceAsync(int toonId)
{
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(toonId);
    request->includeFlags = Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Episodes |
                            Protocol::ToonIncludeFlags::NextToon | Protocol::ToonIncludeFlags::NextToonMedia;
    // LoadAsync passes failures to TerminateAsync, which shows the popup, so the request's own one
    // is turned off.
    request->showPopupOnFailure = false;
    try {
        auto sending = request->SendAsync(_networkClient, _lifetime.Token());
        const auto response = co_await sending;
        // The Failure value beside a loaded title is a filler; LoadAsync reads it only when the
        // title is null.
        if (response && response->data)
            co_return ToonLoad{response->data, Failure::Connection};
        // A reply without data counts as a content error, not a connection one.
        Vessik::LogError("Error during toon preload, message = the title came back empty", LogChannel);
        co_return ToonLoad{nullptr, Failure::Content};
    } catch (const Network::NetworkException&) {
        co_return ToonLoad{nullptr, Failure::Connection};
    } catch (const Platform::OperationCanceledException&) {
        // After disposal LoadAsync returns before it looks at this result, so a cancelled request
        // shows no popup then.
        co_return ToonLoad{nullptr, Failure::Connection};
    } catch (const std::exception& e) {
        Vessik::LogError(std::string("Error during toon preload, message = ") + e.what(), LogChannel);
        co_return ToonLoad{nullptr, Failure::Content};
    }
}

// Returns the story group's titles of other types. An empty list means there are none, while null
// means the request failed and ends the load.
Platform::Task<ReadPageScreenManager::StoryLoad>
ReadPageScreenManager::LoadToonsInAStoryAsync(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    // A title outside any story group has no other formats; it still opens.
    if (toonResource->storyGroupId.empty())
        co_return StoryLoad{std::make_shared<const std::vector<std::shared_ptr<Protocol::ToonResource>>>(),
                            Failure::Connection};
    auto request = std::make_shared<Protocol::ShowToonsInAStoryGroupRequestV2>(toonResource->storyGroupId);
    // Removes the open title's own type from the filter. If All were 7 and the title's flag 2, the
    // filter would be 7 & ~2 = 5, leaving the other two types.
    request->typeFilter =
        Protocol::ToonTypeFlags::All & ~Protocol::ToonResourceExtensions::GetToonTypeFlags(*toonResource);
    request->includeFlags = Protocol::ToonIncludeFlags::Media;
    request->showPopupOnFailure = false;
    try {
        auto sending = request->SendAsync(_networkClient, _lifetime.Token());
        const auto response = co_await sending;
        // Unlike the title request, a reply without data is no failure here: the list stays empty
        // and the reader opens without other formats.
        auto toons = std::make_shared<std::vector<std::shared_ptr<Protocol::ToonResource>>>();
        if (response && response->data)
            for (const auto& toon : *response->data)
                toons->push_back(toon);
        co_return StoryLoad{std::move(toons), Failure::Connection};
    } catch (const Network::NetworkException&) {
        co_return StoryLoad{nullptr, Failure::Connection};
    } catch (const Platform::OperationCanceledException&) {
        co_return StoryLoad{nullptr, Failure::Connection};
    } catch (const std::exception& e) {
        Vessik::LogError(std::string("Error during toons in story, message = ") + e.what(), LogChannel);
        co_return StoryLoad{nullptr, Failure::Content};
    }
}

// Ends a failed load: closes the screen, forgets the per-reader objects, gives the blocker back
// and then shows the popup that fits the failure.
Platform::Task<> ReadPageScreenManager::TerminateAsync(std::shared_ptr<LoadTicket> ticket, Failure failure)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    // Held in a local because closing can trigger the OnClose handler, which nulls
    // _readPageScreen.
    if (ReadPageScreen* screen = _readPageScreen)
        screen->CloseScreen(true);
    // Needed even with the OnClose handler, since a first load can fail before there is a screen
    // to close.
    ClearReferences();
    SetIsLoading(false);

    // Done before the await below, so the timeout cannot fire during it and unblock the same
    // ticket. Release is not used because the unblocking is awaited here, which puts the popup
    // after it.
    EndSafetyTimeout(*ticket);
    if (ticket->holdsBlocker) {
        ticket->holdsBlocker = false;
        try {
            Platform::Task<> unblocking = _uiBlocker.UnblockAsync(ticket.get());
            co_await unblocking;
        } catch (const std::exception&) {
        }
    }
    // Awaiting the unblock may have outlasted the manager, and the popup helper is a member.
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure == Failure::Connection)
        _universalPopupHelper.ShowNoConnectionPopup();
    else
        _universalPopupHelper.ShowContentErrorPopup();
}

Platform::Task<> ReadPageScreenManager::WaitForStripInitialLoadingAndUnblock(std::shared_ptr<LoadTicket> ticket)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    // Only comics wait for the screen's initial loading; other titles give the blocker back
    // straight away.
    const bool comic = _toonResourceWrapper && _toonResourceWrapper->GetToonResource() &&
                       Protocol::ToonResourceExtensions::IsComic(*_toonResourceWrapper->GetToonResource());
    if (comic && _readPageScreen) {
        try {
            Platform::Task<bool> waiting = _readPageScreen->WaitForInitialLoadingAsync();
            co_await waiting;
        } catch (const Platform::OperationCanceledException&) {
            // The screen went away, or a newer load replaced the wait.
        } catch (const std::exception& e) {
            if (!lifetime.IsCancellationRequested())
                Vessik::LogError(std::string("Unexpected error, during readPageScreen open, exception = ") + e.what(),
                                 LogChannel);
        }
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    // Reached after a failed or cancelled wait as well, and by superseded loads, so the input
    // block does not depend on the wait succeeding. Each load releases just its own ticket.
    Release(*ticket);
}

void ReadPageScreenManager::OnLanguageChanged(const std::string& languageCode)
{
    // With no open screen or loaded title there is nothing to show again in the new language.
    if (!_readPageScreen || !_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        return;
    // Reloads only if the episode exists in the new language: with locales "en" and "de", a switch
    // to "de" reloads it, while a switch to "fr" leaves the screen alone.
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    // An episode without a list of locales is in no language.
    if (!episode || !episode->locales ||
        std::find(episode->locales->begin(), episode->locales->end(), languageCode) == episode->locales->end())
        return;
    // Passing false rules out the append path, so the current episode is loaded afresh even when
    // auto-unlock is enabled for the title.
    OpenOrUpdateAsync(_toonResourceWrapper->ToonId(), episode->id, false);
}

} // namespace Orvane::Reader
