/*
 * Runs the full-screen episode viewer: it opens a title, plays an episode in one carousel panel,
 * prepares the next in a neighbouring one and records how far the viewer got. InitAsync loads the
 * title, TryInitInternal builds the playlist and opens the first address, then playing and
 * preparing run side by side. Player events and frame hooks drive fades, stalls, saving and
 * progress. Coroutines that use members after an await first copy the destroyed token and check it
 * on resuming; a second, replaceable token covers one viewing. _playlistIndex picks the episode,
 * _currentIndex the panel.
 */
#include "src/media/video/screen/VideoScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "platform/di/Container.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/util/IndexedFormat.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/screen/VideoScreenFailures.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoScreenNextContentView.h"
#include "src/media/video/controls/VideoUserViews.h"
#include "src/media/video/screen/VideoAutoUnlockController.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/series/IAllEpisodesBottomDrawerScreen.h"
#include "src/ui/carousel/InfiniteCarouselVertical.h"
#include "src/ui/widgets/CanvasGroupFader.h"

namespace Orvane::Media {

namespace {

using Logging::Vessik;
using Platform::MediaEventType;
using VideoScreenFailures::Describe;
using VideoScreenFailures::IsCancellation;

// The tint of a picture whose video is still being prepared; fades run from here to Opaque, which
// shows the picture unaltered.
const Platform::Color Transparent{0.0f, 0.0f, 0.0f, 0.0f};
const Platform::Color Opaque{1.0f, 1.0f, 1.0f, 1.0f};

// The tolerance is a millionth of the larger magnitude: 0.5 and 0.5000003 count as equal, because
// the limit there is about 0.0000005. The tiny floor lets two zeros pass the strict comparison.
bool Approximately(float a, float b)
{
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

void LogError(const std::string& message, std::string_view channel = VideoScreen::LogChannel)
{
    Vessik::LogError(message, channel);
}

// The colour tween of a player's picture; its target is the player, so killing by the player
// stops it.
void TweenTint(Platform::IMediaPlayer& player, Platform::Color to, Platform::Node& link)
{
    // The getter and setter hold a bare pointer, so the tween must not outlast the player;
    // OnDestroy kills the tweens of each player for that reason.
    Platform::IMediaPlayer* target = &player;
    std::function<Platform::Color()> get = [target] { return target->Tint(); };
    std::function<void(Platform::Color)> set = [target](Platform::Color c) { target->SetTint(c); };
    Platform::Tweens::To(std::move(get), std::move(set), to, VideoScreen::FadeDuration).SetTarget(target).SetLink(link);
}

// Cuts the fraction off, so 12.9 seconds give 12. No player, or a player without media info,
// counts as 0.
int WholeSeconds(Platform::IMediaPlayer* player)
{
    Platform::IMediaInfo* info = player ? player->Info() : nullptr;
    return info ? static_cast<int>(std::trunc(info->CurrentTime())) : 0;
}

} // namespace

VideoScreen::~VideoScreen() = default;

void VideoScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _videoManager = &container.Resolve<VideoScreenManager>();
    // The container's own token, by which OnDestroy tells the closing of one screen from the
    // teardown of the app.
    _servicesLifetime = container.Lifetime();
    _uiBlocker = &container.Resolve<::Orvane::UiBlocker>();
    _toonsAccessManager = &container.Resolve<Commerce::IToonsAccessManager>();
    _autoUnlockService = &container.Resolve<Commerce::IAutoUnlockService>();
    _localizationManager = &container.Resolve<Localization::ILocalizationManager>();
    _sleepTimeoutManager = &container.Resolve<SleepTimeoutManager>();
    _readingProgressService = &container.Resolve<Reader::ToonReadingProgressService>();
    // Connection recovery and analytics are not bound where a test builds the screen alone.
    _internetManager = container.TryResolve<InternetConnectionCheckManager>();
    _screenOpenAnalytics = container.TryResolve<Analytics::IContentScreenOpenAnalytics>();
    _appsFlyerAnalytics = container.TryResolve<Analytics::IAppsFlyerAnalytics>();
}

void VideoScreen::Awake()
{
    BaseScreen::Awake();
    // Held from Awake to OnDestroy, not from enable to disable, so a language change also reaches
    // a disabled screen.
    _languageChanged = _localizationManager->OnBeforeLanguageChanged().Subscribe(
        [this](const std::string& code) { OnBeforeLanguageChanged(code); });
    if (_parts.carousel)
        _parts.carousel->CanSwipe = [this](bool isForward) { return CanSwipePredicate(isForward); };
}

void VideoScreen::OnEnable()
{
    // Without settings the interval keeps its present value. A value below 1 turns the periodic
    // save off, see SavePeriodically.
    if (const auto& settings = _videoManager->PlayerDefaultSettings())
        _saveProgressInterval = settings->saveProgressInterval;
    if (_parts.backButton)
        _backClicked = _parts.backButton->onClick.Subscribe([this] { CloseScreen(false); });
    if (_parts.carousel)
        _swipeFinished = _parts.carousel->OnSwipePanelFinished.Subscribe([this](bool f) { OnVideoSwiped(f); });
    _playerListeners.clear();
    // The players are read from the elements now, so they have to be handed over before the screen
    // is enabled: an element without one is skipped and gets no listener until the next enable.
    for (VideoPlayerCarouselElement* element : _parts.players) {
        if (!element || !element->Player())
            continue;
        _playerListeners.push_back(element->Player()->Events().Subscribe(
            [this](Platform::IMediaPlayer& player, Platform::MediaEvent event) { OnPlayerEvent(player, event); }));
        // The play state stays followed while the screen is disabled.
        _playStateListeners.push_back(element->Player()->Events().Subscribe(
            [this](Platform::IMediaPlayer& player, Platform::MediaEvent event) { OnPlayStateEvent(player, event); }));
    }
    if (_parts.videoPlayerControl)
        _connectionLost =
            _parts.videoPlayerControl->OnConnectionLost().Subscribe([this] { SubscribeOnIosLoadingFailed(); });
}

void VideoScreen::OnDisable()
{
    _backClicked.Reset();
    _swipeFinished.Reset();
    _connectionLost.Reset();
    _playerListeners.clear();
    StopRoutines();
}

void VideoScreen::OnDestroy()
{
    // Cancelled first, so that a coroutine resumed from now on finds the token cancelled and
    // returns before it touches the screen.
    _destroyed.Cancel();
    // InitAsync returns early once the screen is destroyed and leaves its block in place, so it is
    // released here.
    if (_uiBlocker)
        _uiBlocker->Unblock(this);
    _languageChanged.Reset();
    // The players go with the screen's nodes; the model must not keep pointing at them. A closed
    // screen is destroyed only once its fade ends, and a screen opened meanwhile may already have
    // the model's players and playlist: those stay.
    if (IsOwnPlayer(_videoManager->CurrentPlayer()))
        _videoManager->SetCurrentPlayer(nullptr);
    // The first player stands for the whole list: InitCarouselAndPlayers empties the model's list
    // and fills it from one screen, so if the first is ours, the rest are too. An empty list also
    // passes.
    const std::vector<Platform::IMediaPlayer*>& modelPlayers = _videoManager->Players();
    if (modelPlayers.empty() || IsOwnPlayer(modelPlayers.front())) {
        _videoManager->ResetPlayers();
        _videoManager->OnVideoScreenClosed();
    }
    // Ends the waits that belong to the viewing, among them WaitLoaded, whose predicate reads a
    // player through a bare pointer.
    if (_cancellationTokenSource) {
        _cancellationTokenSource->CancelAndDispose();
        _cancellationTokenSource.reset();
    }
    // Playing holds the sleep timeout off in this screen's name, and a screen destroyed while
    // playing cannot count on a Paused event to give it back.
    _sleepTimeoutManager->RestoreSleepTimeout(this);
    _connectionChanged.Reset();
    _playStateListeners.clear();
    StopRoutines();
    // While the app tears its screens down, the stack still lists screens already gone.
    if (_screenManager && !_servicesLifetime.IsCancellationRequested())
        if (auto* drawer = _screenManager->FindScreen<Series::IAllEpisodesBottomDrawerScreen>())
            drawer->TryCloseScreenIfOpened();
    for (VideoPlayerCarouselElement* element : _parts.players)
        if (element && element->Player())
            Platform::Tweens::Kill(element->Player());
    BaseScreen::OnDestroy();
}

// Before the first InitAsync there is no source, and callers get a default token that belongs to
// none.
Platform::CancellationToken VideoScreen::ViewingToken() const
{
    return _cancellationTokenSource ? _cancellationTokenSource->Token() : Platform::CancellationToken{};
}

bool VideoScreen::IsOnStack() const
{
    return _screenManager && _screenManager->HasScreen(*this);
}

void VideoScreen::CloseIfOpened()
{
    if (!IsDestroyed())
        TryCloseScreenIfOpened();
}

void VideoScreen::BlockScreen()
{
    // The screen itself is the key of the block, so Unblock(this) releases this screen's hold and
    // IsBlockedBy(this) can ask for it.
    _uiBlocker->Block(this, std::string(LogChannel));
}

void VideoScreen::UnblockScreen()
{
    _uiBlocker->Unblock(this);
}

bool VideoScreen::IsAnyOperationInProgress() const
{
    // The steps overlap: during an opening the init, prepare and play flags can be up together, so
    // one of them falling does not mean that the screen is idle.
    return _isInitInProgress || _isRewindInProgress || _isPlayerPrepareInProgress || _isPlayPreparedVideoInProgress ||
           _isNextVideoRoutineInProgress || _isPreviousVideoRoutineInProgress;
}

bool VideoScreen::IsAutoUnlockOn() const
{
    return _autoUnlockService->IsAutoUnlockEnabled(_videoManager->CurrentToonId());
}

void VideoScreen::SendEpisodeStarted(int episodeId)
{
    if (_appsFlyerAnalytics)
        _appsFlyerAnalytics->SendEpisodeStartedAccumulatedEventIfRequired(episodeId);
}

void VideoScreen::SaveCurrentPosition()
{
    // Before the first ChangePlayer there is no position to save, and the stored progress is left
    // as it is.
    if (_currentPlayer)
        _videoManager->SetCurrentVideoProgress(WholeSeconds(_currentPlayer), _timeSinceStartReadingSeconds);
}

void VideoScreen::StopAndClose(Platform::IMediaPlayer* player)
{
    if (!player)
        return;
    player->Stop();
    player->CloseMedia();
}

VideoPlayerCarouselElement* VideoScreen::SelectedElement() const
{
    if (!_parts.carousel || _parts.players.empty())
        return nullptr;
    // Panel i is taken to belong to players[i]. The carousel keeps its own index, so it is checked
    // against the list of players before use.
    const int selected = _parts.carousel->SelectedPanelIndex();
    if (selected < 0 || selected >= static_cast<int>(_parts.players.size()))
        return nullptr;
    return _parts.players[static_cast<std::size_t>(selected)];
}

bool VideoScreen::IsOwnPlayer(const Platform::IMediaPlayer* player) const
{
    // Compares pointers only, without using the player, and answers false for null.
    return player && std::any_of(_parts.players.begin(), _parts.players.end(),
                                 [player](const VideoPlayerCarouselElement* element) {
                                     return element && element->Player() == player;
                                 });
}

Platform::IMediaPlayer* VideoScreen::SelectedPanelPlayer() const
{
    VideoPlayerCarouselElement* element = SelectedElement();
    return element ? element->Player() : nullptr;
}

Platform::IMediaPlayer* VideoScreen::NextPanelPlayer() const
{
    if (!_parts.carousel || _parts.players.empty())
        return nullptr;
    const int selected = _parts.carousel->SelectedPanelIndex();
    // The next video sits one panel lower, wrapping at the start: with 3 panels, selected 2 gives
    // 1, 1 gives 0 and 0 gives 2. A negative selection also leads to the last panel.
    const int next = selected <= 0 ? static_cast<int>(_parts.players.size()) - 1 : selected - 1;
    VideoPlayerCarouselElement* element = _parts.players[static_cast<std::size_t>(next)];
    return element ? element->Player() : nullptr;
}

// --- Opening ---

void VideoScreen::Init(int toonId, int currentEpisodeId)
{
    // The task is not observed, so InitAsync deals with its own failures: it logs them and closes
    // the screen.
    InitAsync(toonId, currentEpisodeId).Forget();
}

Platform::Task<> VideoScreen::InitAsync(int toonId, int currentEpisodeId)
{
    // A copy in the coroutine's frame, which can still be asked after the screen itself is gone.
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _timeSinceStartReadingSeconds = 0.0f;
    // A second opening ends the viewing before it: steps that hold the old token stop, and the new
    // source starts uncancelled.
    if (_cancellationTokenSource)
        _cancellationTokenSource->CancelAndDispose();
    _cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
    const Platform::CancellationToken token = _cancellationTokenSource->Token();
    BlockScreen();
    _isInitInProgress = true;
    // Whether the end of this method lifts the block. It turns false where the block was already
    // lifted before closing, and where the screen has left the stack and OnDestroy will lift it.
    bool unblock = true;
    // Kept until after the try block, so that the destroyed check there comes before any logging
    // or closing.
    std::exception_ptr failure;
    try {
        _currentEpisodeId = currentEpisodeId;
        Platform::Task<std::shared_ptr<Protocol::ToonResource>> fetching = _videoManager->GetToonById(toonId, token);
        std::shared_ptr<Protocol::ToonResource> toon = co_await fetching;
        if (destroyed.IsCancellationRequested())
            co_return;
        _toonResource = toon;
        if (!toon) {
            LogError(FormatIndexed("Unable to init {0}! Can't get toon by id: {1}.",
                                   {std::string(LogChannel), std::to_string(toonId)}));
            UnblockScreen();
            unblock = false;
            CloseIfOpened();
        } else if (!IsOnStack()) {
            // Closed while the title loaded; destruction lets the blocker go.
            unblock = false;
        } else {
            // Not awaited: the reading progress loads alongside, and PrepareBeforePlayAsync merely
            // tries to look it up, going on without it if it has not arrived.
            _readingProgressService->GetReadingProgressAsync(toon->id).Forget();
            Platform::Task<bool> internal = TryInitInternal();
            const bool ok = co_await internal;
            if (destroyed.IsCancellationRequested())
                co_return;
            if (ok) {
                // Takes the member, not the parameter: by now FollowEpisodeOnScreen has set it to
                // the episode shown, which is the playlist's first if the requested id was not
                // found.
                SendEpisodeStarted(_currentEpisodeId);
            } else {
                LogError("Unable to init VideoScreen internal! See logs.");
                CloseIfOpened();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    if (failure) {
        // A cancelled opening is not logged as an error, but it closes the screen like any other
        // failure.
        if (!IsCancellation(failure))
            LogError(FormatIndexed("Unable to init {0}! Reason: {1}", {std::string(LogChannel), Describe(failure)}));
        CloseIfOpened();
    }
    _isInitInProgress = false;
    if (unblock)
        UnblockScreen();
}

Platform::Task<bool> VideoScreen::TryInitInternal()
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    const Platform::CancellationToken token = ViewingToken();
    if (destroyed.IsCancellationRequested() || token.IsCancellationRequested())
        co_return false;
    // The carousel and the slider are off while the video loads and are turned on again at the
    // very end, so an opening that fails leaves them off.
    if (VideoPlayerControl* control = _parts.videoPlayerControl) {
        control->SetToonResource(_toonResource);
        control->SetCarouselActive(false, true);
        control->SetRegularSliderActive(false, true);
    }
    if (_parts.players.empty()) {
        LogError("Players list is empty");
        co_return false;
    }
    InitCarouselAndPlayers();
    if (_parts.videoPlayerControl)
        _parts.videoPlayerControl->SetCanOpenOverlay(false);

    bool built = false;
    try {
        Platform::Task<bool> caching = _videoManager->CacheToonVideos(_toonResource, _currentEpisodeId, token);
        built = co_await caching;
    } catch (const Platform::OperationCanceledException&) {
        // Cancellation becomes a plain false. Any other failure is logged here to name the step
        // and rethrown to InitAsync, which logs the reason and closes the screen.
        co_return false;
    } catch (...) {
        if (!destroyed.IsCancellationRequested())
            LogError("Unable to cache toon videos!");
        throw;
    }
    if (destroyed.IsCancellationRequested() || token.IsCancellationRequested())
        co_return false;
    if (!built) {
        LogError("Nothing to play, playlist is empty");
        co_return false;
    }

    _playlistIndex = 0;
    _currentIndex = 0;
    _backupPlaylistIndex = 0;
    const auto& playlist = *_videoManager->GetPlaylist();
    // Looks up the requested episode: id 103 in a list of 101, 102 and 103 gives index 2. An id
    // that is not in the list leaves 0, so the first episode plays.
    for (std::size_t i = 0; i < playlist.size(); ++i)
        if (playlist[i] && playlist[i]->episodeResource && playlist[i]->episodeResource->id == _currentEpisodeId) {
            _backupPlaylistIndex = _playlistIndex;
            _playlistIndex = static_cast<int>(i);
            break;
        }

    Platform::IMediaPlayer* player = _parts.players[static_cast<std::size_t>(_currentIndex)]->Player();
    std::string url;
    try {
        Platform::Task<std::string> addressing = GetUrlFromPlaylist(_playlistIndex, token);
        url = co_await addressing;
    } catch (const Platform::OperationCanceledException&) {
        co_return false;
    } catch (...) {
        if (!destroyed.IsCancellationRequested())
            LogError("Unable to get url from playlist!");
        throw;
    }
    if (destroyed.IsCancellationRequested() || token.IsCancellationRequested())
        co_return false;

    // Also an empty address: a locked episode keeps the screen behind its unlock popup.
    player->OpenMedia(url, false);
    // Comes after OpenMedia, because ChangePlayer decides by the state of the player's media
    // whether to show the loading animation.
    ChangePlayer(player);

    // Both run at once, so the next video loads while this one starts. A failure of either, even
    // of the preparation of the next episode, fails the whole opening.
    try {
        std::vector<Platform::Task<>> both;
        both.push_back(PlayPreparedVideoAsync(token, true));
        both.push_back(PrepareNextVideoAsync(token));
        Platform::Task<> all = Platform::WhenAll(std::move(both));
        co_await all;
    } catch (...) {
        if (!destroyed.IsCancellationRequested())
            LogError("Unable to play prepared video or prepare next!");
        throw;
    }
    if (destroyed.IsCancellationRequested() || token.IsCancellationRequested())
        co_return false;
    if (VideoPlayerControl* control = _parts.videoPlayerControl) {
        control->SetCarouselActive(true, false);
        control->SetRegularSliderActive(true, false);
    }
    _onScreenShown.Invoke();
    co_return true;
}

void VideoScreen::InitCarouselAndPlayers()
{
    // Emptied first, so that the model lists just this screen's players in panel order; OnDestroy
    // relies on the first of them.
    _videoManager->ResetPlayers();
    for (VideoPlayerCarouselElement* element : _parts.players) {
        // A panel is added to the carousel once: when the screen is opened again it is already
        // there and only the players are registered anew.
        if (_parts.carousel && element->Panel() &&
            std::find(_parts.carousel->Panels().begin(), _parts.carousel->Panels().end(), element->Panel()) ==
                _parts.carousel->Panels().end())
            _parts.carousel->Add(*element->Panel());
        _videoManager->AddPlayer(element->Player());
    }
}

void VideoScreen::ChangePlayer(Platform::IMediaPlayer* player)
{
    // The loading animation is shown at once for a player that still has to prepare, while a
    // prepared one comes in without it. _currentIndex must already point to that player's panel.
    if (player && !(player->Info() && player->Info()->IsPrepared()))
        if (_currentIndex >= 0 && _currentIndex < static_cast<int>(_parts.players.size()))
            if (UI::CanvasGroupFader* loading =
                    _parts.players[static_cast<std::size_t>(_currentIndex)]->LoadingAnimation())
                loading->FadeInImmediately();
    // The model, the screen, the controls and the subtitles are switched together, which keeps the
    // four of them on the same player. Null is passed on as well.
    _videoManager->SetCurrentPlayer(player);
    _currentPlayer = player;
    if (_parts.videoPlayerControl)
        _parts.videoPlayerControl->SetMediaPlayer(player);
    if (_parts.subtitlesView)
        _parts.subtitlesView->SetPlayer(player);
}

// An empty result means there is nothing to open now: a bad index, a locked episode, a cancelled
// or fruitless load, or a description without playback. A load that throws is logged and rethrown.
Platform::Task<std::string> VideoScreen::GetUrlFromPlaylist(int playlistIndex, Platform::CancellationToken token)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    const auto& playlist = _videoManager->GetPlaylist();
    if (!playlist || playlistIndex < 0 || playlistIndex >= static_cast<int>(playlist->size()) ||
        !(*playlist)[static_cast<std::size_t>(playlistIndex)]) {
        LogError(FormatIndexed("Incorrect playlist index: {0}", {std::to_string(playlistIndex)}));
        co_return std::string();
    }
    // The shared pointer keeps the element alive during the load, even if the playlist is replaced
    // meanwhile.
    std::shared_ptr<PlaylistElement> element = (*playlist)[static_cast<std::size_t>(playlistIndex)];
    if (!element->videoResource) {
        // A locked episode's description is refused and the refusal closes the screen, so it is
        // not asked for while its popup is open either; the popup's close plays it once unlocked.
        if (!_videoManager->HasEpisodeAccess(playlistIndex)) {
            if (!(_screenManager && _screenManager->HasScreen<Commerce::IUnlockStripPopup>()))
                ShowUnlockPopup(playlistIndex);
            co_return std::string();
        }
        try {
            Platform::Task<bool> loading = _videoManager->LoadVideoResource(playlistIndex);
            co_await loading;
        } catch (const std::exception& exception) {
            if (!destroyed.IsCancellationRequested())
                LogError(FormatIndexed("Unable to get url from playlist! Reason: {0}", {exception.what()}));
            throw;
        }
        if (token.IsCancellationRequested() || !element->videoResource)
            co_return std::string();
    }
    const auto& playback = element->videoResource->playback;
    co_return playback ? playback->hls : std::string();
}

// Brings the model and the saved position up to date, waits for the media and starts it. The
// caller must have opened the media and made its player current beforehand.
Platform::Task<> VideoScreen::PlayPreparedVideoAsync(Platform::CancellationToken token, bool isNeedSendAnalytics)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _isPlayPreparedVideoInProgress = true;
    std::exception_ptr failure;
    try {
        Platform::Task<> preparing = PrepareBeforePlayAsync(token);
        co_await preparing;
        if (!destroyed.IsCancellationRequested()) {
            // Remembered across the wait: if another player has become current by the time this
            // one is loaded, it is not started.
            Platform::IMediaPlayer* player = _currentPlayer;
            Platform::Task<bool> loading = WaitLoaded(player, token);
            const bool loaded = co_await loading;
            if (loaded && !destroyed.IsCancellationRequested() && player == _currentPlayer)
                player->Control()->Play();
            // Sent even if nothing was loaded, because SendScreenOpenEvent checks access itself
            // and turns a locked episode away. Not awaited, so analytics do not hold up playback.
            if (isNeedSendAnalytics && !destroyed.IsCancellationRequested())
                SendScreenOpenEvent().Forget();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    // Lowered before the failure goes on to the caller, so that an error does not leave
    // IsAnyOperationInProgress true.
    _isPlayPreparedVideoInProgress = false;
    if (failure)
        std::rethrow_exception(failure);
}

Platform::Task<> VideoScreen::PrepareBeforePlayAsync(Platform::CancellationToken token)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // The model has to know the new index first, since the progress and the current episode it is
    // asked for below depend on it.
    _videoManager->OnVideoChanged(_playlistIndex);
    FollowEpisodeOnScreen();
    if (_parts.videoPlayerControl)
        _parts.videoPlayerControl->SetCanOpenOverlay(true);
    // In an inactive hierarchy the wait is not started; OnScreenFocusEnter does it later.
    // StopRoutines drops a wait for an earlier player.
    if (GetNode().ActiveInHierarchy() && IsWaitingForPicture()) {
        StopRoutines();
        StartWaitPlayerPrepared();
    }
    int saved = 0;
    try {
        Platform::Task<int> asking = _videoManager->GetCurrentVideoProgress(token);
        saved = co_await asking;
    } catch (const std::exception& exception) {
        if (!destroyed.IsCancellationRequested())
            LogError(FormatIndexed("Unable to play prepared video! Reason: {0}", {exception.what()}),
                     Vessik::DefaultLogChannel);
        throw;
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    _lastSavedProgress = saved;
    // Nothing saved means the video starts at its beginning, so neither the finished check nor a
    // seek is needed.
    if (_lastSavedProgress <= 0)
        co_return;
    const Protocol::EpisodeProgressData* progress = nullptr;
    if (_toonResource &&
        _readingProgressService->TryGetEpisodeReadingProgress(_toonResource->id, _videoManager->CurrentEpisode(),
                                                              progress) &&
        progress && progress->isFinished) {
        // A finished episode starts again from the beginning.
        _videoManager->SetCurrentVideoProgress(0, _timeSinceStartReadingSeconds);
        // Kept equal to what was just stored, so SavePeriodically compares against the right
        // value. An episode finished with 95 seconds saved is stored as 0 and then sought to 0.
        _lastSavedProgress = 0;
    }
    Platform::IMediaPlayer* player = _currentPlayer;
    const int seconds = _lastSavedProgress;
    Platform::Task<bool> loading = WaitLoaded(player, token);
    const bool loaded = co_await loading;
    // The wait can outlast a change of player, so the seek goes only to the one that is still
    // current.
    if (loaded && !destroyed.IsCancellationRequested() && player == _currentPlayer)
        player->Control()->SeekFast(seconds);
}

Platform::Task<> VideoScreen::PrepareNextVideoAsync(Platform::CancellationToken token)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    const auto& playlist = _videoManager->GetPlaylist();
    if (!playlist || playlist->empty())
        co_return;
    const int last = static_cast<int>(playlist->size()) - 1;
    // After the last episode comes the first: with 5 entries, index 4 leads to 0 and index 1 to 2.
    const int target = _playlistIndex >= last ? 0 : _playlistIndex + 1;
    // A locked next episode is left alone, because asking for its address could open the unlock
    // popup over the video now playing.
    if (!_videoManager->HasEpisodeAccess(target))
        co_return;
    Platform::IMediaPlayer* second = NextPanelPlayer();
    if (!second)
        co_return;
    // A fade still running would go on writing its own tint over the transparent one set next.
    Platform::Tweens::Kill(second);
    second->SetTint(Transparent);
    std::string url;
    try {
        Platform::Task<std::string> addressing = GetUrlFromPlaylist(target, token);
        url = co_await addressing;
    } catch (const std::exception& exception) {
        if (!destroyed.IsCancellationRequested())
            LogError(FormatIndexed("Unable to prepare next video async! Reason: {0}", {exception.what()}),
                     Vessik::DefaultLogChannel);
        throw;
    }
    // Without an address the neighbouring panel is not opened and its picture stays transparent.
    if (destroyed.IsCancellationRequested() || url.empty())
        co_return;
    second->OpenMedia(url, false);
    TweenTint(*second, Opaque, GetNode());
}

Platform::Task<bool> VideoScreen::WaitLoaded(Platform::IMediaPlayer* player, Platform::CancellationToken token)
{
    // An empty address (a locked episode) never loads.
    if (!player || player->Url().empty())
        co_return false;
    // The control interface is the sign of loaded media. A true result therefore promises that
    // Control() is set, and the callers use it without a check.
    if (player->Control())
        co_return true;
    // Polled rather than driven by an event; a cancelled viewing ends the wait with false instead
    // of an exception.
    std::function<bool()> loaded = [player] { return player->Control() != nullptr; };
    Platform::Task<> waiting = Platform::WaitUntil(std::move(loaded), token);
    try {
        co_await waiting;
    } catch (const Platform::OperationCanceledException&) {
        co_return false;
    }
    co_return !token.IsCancellationRequested();
}

void VideoScreen::FollowEpisodeOnScreen()
{
    // Rewinds save the episode left and the empty-suggestions return goes back to it, so the id
    // follows what is on screen rather than what Init was given.
    if (const auto episode = _videoManager->GetEpisodeByIndex(_playlistIndex))
        _currentEpisodeId = episode->id;
}

// --- Per frame ---

void VideoScreen::StartWaitPlayerPrepared()
{
    if (!_currentPlayer)
        return;
    _isPlayerPrepareInProgress = true;
    _prepareWait.emplace();
    // The player is remembered here, so the wait goes on watching it even if the current player
    // changes.
    _prepareWait->player = _currentPlayer;
    Platform::Tweens::Kill(_currentPlayer);
    _currentPlayer->SetTint(Transparent);
    if (VideoPlayerCarouselElement* element = SelectedElement())
        if (element->LoadingAnimation())
            element->LoadingAnimation()->FadeInImmediately();
    // Settles when the picture is at its proper position. Playback that starts with no seek under
    // way counts as settled, but once a seek has begun only its end does: with StartedSeeking,
    // Started, FinishedSeeking it is the last that counts. A picture from before the seek is thus
    // not faded in.
    _prepareWait->seeks = _currentPlayer->Events().Subscribe([this](Platform::IMediaPlayer&, Platform::MediaEvent e) {
        if (!_prepareWait)
            return;
        if (e.type == MediaEventType::StartedSeeking) {
            _prepareWait->seekingFinished = false;
            _prepareWait->waitingForSeek = true;
        } else if ((e.type == MediaEventType::FinishedSeeking && _prepareWait->waitingForSeek) ||
                   (e.type == MediaEventType::Started && !_prepareWait->waitingForSeek)) {
            _prepareWait->seekingFinished = true;
            // The first settled moment is enough, so later seeks by the viewer do not hide the
            // picture again.
            _prepareWait->seeks.Reset();
        }
    });
}

void VideoScreen::ShowUnlockPopup(int playlistIndex)
{
    // The popup may outlive the screen.
    Platform::CancellationToken alive = _destroyed.Token();
    // The token is captured by value and asked before `this` is used, so a popup closed after the
    // screen's destruction does nothing.
    _videoManager->ShowUnlockPopup(playlistIndex, [this, alive] {
        if (!alive.IsCancellationRequested())
            OnUnlockPopupClosed().Forget();
    });
}

bool VideoScreen::IsWaitingForPicture() const
{
    // Without media (a locked episode behind its popup) no picture comes to wait for.
    return _currentPlayer && !_currentPlayer->Url().empty() &&
           !(_currentPlayer->Info() && _currentPlayer->Info()->IsPrepared());
}

void VideoScreen::StopRoutines()
{
    // Destroying the state also drops its seek subscription. The flag has to fall with it, or the
    // screen would keep reporting an operation in progress.
    _prepareWait.reset();
    _isPlayerPrepareInProgress = false;
}

void VideoScreen::StepWaitPlayerPrepared()
{
    if (!_prepareWait)
        return;
    // Copied out, because StopRoutines destroys the wait state before the player is used for the
    // fade.
    Platform::IMediaPlayer* player = _prepareWait->player;
    const bool prepared = player->Info() && player->Info()->IsPrepared();
    // Being prepared is not enough: without a settled seek the picture could show the wrong
    // moment, and without a texture the fade would reveal an empty image.
    if (prepared && _prepareWait->seekingFinished && player->DisplayTexture()) {
        StopRoutines();
        if (ViewingToken().IsCancellationRequested())
            return;
        TweenTint(*player, Opaque, GetNode());
        if (VideoPlayerCarouselElement* element = SelectedElement())
            if (element->LoadingAnimation())
                element->LoadingAnimation()->FadeOut();
        return;
    }
    // A cancelled viewing ends the wait even if its picture has not come.
    if (ViewingToken().IsCancellationRequested())
        StopRoutines();
}

void VideoScreen::Update()
{
    DispatchVideoProgress();
    if (!_currentPlayer)
        return;
    const Platform::Loop* loop = Platform::Loop::Current();
    // Counts time while there is a current player, whether it plays or is paused. It goes along
    // with each saved position.
    _timeSinceStartReadingSeconds += loop ? static_cast<float>(loop->DeltaTime()) : 0.0f;
    SavePeriodically();
}

void VideoScreen::LateUpdate()
{
    // The players take their frames in the update phase, after the screen's own update: looked at
    // later in the frame, a picture is faded in from the frame it arrived in, not one frame after.
    StepWaitPlayerPrepared();
}

void VideoScreen::DispatchVideoProgress()
{
    if (!_currentPlayer || !_currentPlayer->Control() || !_currentPlayer->Control()->IsPlaying())
        return;
    const double duration = _currentPlayer->Info()->Duration();
    // Guards the division below against a length that is not known yet. At 30 of 120 seconds the
    // progress sent is 0.25.
    if (duration <= 0.0)
        return;
    const auto progress = static_cast<float>(_currentPlayer->Info()->CurrentTime() / duration);
    // A position that has not moved is not sent again. The comparison is with the last value sent,
    // whichever episode it came from.
    if (Approximately(progress, _previousProgress))
        return;
    _previousProgress = progress;
    _onProgressChanged.Invoke(progress);
}

void VideoScreen::SavePeriodically()
{
    // An interval below one second turns the periodic save off; CloseScreen still saves.
    if (_saveProgressInterval < 1.0f)
        return;
    // Counts unscaled time, so a slowed or stopped game clock does not delay saving. With an
    // interval of 5, the save is tried from the first frame after the counter has passed 5
    // seconds.
    if (_timeSinceLastSave <= _saveProgressInterval) {
        const Platform::Loop* loop = Platform::Loop::Current();
        _timeSinceLastSave += loop ? static_cast<float>(loop->UnscaledDeltaTime()) : 0.0f;
        return;
    }
    const int seconds = WholeSeconds(_currentPlayer);
    // Within the same whole second, as in a pause, nothing is written. The timer is not reset, so
    // the save follows in the first frame in which the second has changed.
    if (seconds == _lastSavedProgress)
        return;
    _timeSinceLastSave = 0.0f;
    _lastSavedProgress = seconds;
    _videoManager->SetCurrentVideoProgress(seconds, _timeSinceStartReadingSeconds);
}

// --- Player events ---

void VideoScreen::OnPlayerEvent(Platform::IMediaPlayer& player, Platform::MediaEvent event)
{
    // The neighbouring panel's player loads at the same time and sends events too; its first frame
    // must not lift the block, nor its stalls touch the selected panel's animation.
    const bool current = &player == _currentPlayer;
    switch (event.type) {
    case MediaEventType::FinishedPlaying:
        if (current)
            SelectNextIfFinished();
        break;
    case MediaEventType::FirstFrameReady:
        if (current)
            CloseBlockerIfNeed();
        break;
    case MediaEventType::Stalled:
    case MediaEventType::Unstalled:
        if (current)
            OnVideoStalled(event.type == MediaEventType::Stalled);
        break;
    case MediaEventType::Started:
        _videoManager->ApplyAllUserSettingsToCurrentPlayer();
        break;
    case MediaEventType::Error:
        OnVideoError(event.error);
        break;
    default:
        break;
    }
}

void VideoScreen::OnPlayStateEvent(Platform::IMediaPlayer& player, Platform::MediaEvent event)
{
    if (&player != _currentPlayer || IsDestroyed())
        return;
    // The sleep timeout is held off while the video plays. The end of an episode is neither of
    // these cases and changes neither the timeout nor the state reported.
    if (event.type == MediaEventType::Started || event.type == MediaEventType::Unpaused) {
        _sleepTimeoutManager->DisableSleepTimeout(this);
        _onVideoPlayStateChanged.Invoke(true);
    } else if (event.type == MediaEventType::Paused) {
        _sleepTimeoutManager->RestoreSleepTimeout(this);
        _onVideoPlayStateChanged.Invoke(false);
    }
}

void VideoScreen::CloseBlockerIfNeed()
{
    // A first frame can arrive while InitAsync is still working; the block is then lifted here,
    // ahead of the end of that method.
    if (_uiBlocker->IsBlockedBy(this))
        UnblockScreen();
}

void VideoScreen::OnVideoStalled(bool stalled)
{
    VideoPlayerCarouselElement* element = SelectedElement();
    UI::CanvasGroupFader* loading = element ? element->LoadingAnimation() : nullptr;
    if (!loading)
        return;
    // The state of the animation's node tells whether it is showing, so a repeated stall does not
    // restart it and a hidden one is not faded out.
    const bool active = loading->GetNode().ActiveInHierarchy();
    if (stalled && !active)
        loading->FadeInImmediately();
    else if (!stalled && active)
        loading->FadeOut();
}

void VideoScreen::OnVideoError(Platform::MediaErrorCode error)
{
    if (error == Platform::MediaErrorCode::LoadFailed)
        LogError("Unable to load video! See logs.");
    else if (error == Platform::MediaErrorCode::DecodeFailed)
        LogError("Unable to decode video! See logs.");
    // Closes for any error code, also for those that are not logged above.
    CloseIfOpened();
}

void VideoScreen::OnBeforeLanguageChanged(const std::string& newLanguageCode)
{
    const std::shared_ptr<PlaylistElement>& element = _videoManager->CurrentPlaylistElement();
    // Without a loaded description there is nothing to check the language against: stay.
    if (!element || !element->videoResource || !element->videoResource->localeBreakdown)
        return;
    std::string code = newLanguageCode;
    // "EN" is looked up as "en". The parameter is an unsigned char because tolower is undefined
    // for negative values.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    const Protocol::VideoLocaleBreakdownData& breakdown = *element->videoResource->localeBreakdown;
    // One of the two is enough to stay: a title with subtitles in the new language remains open
    // without audio in it.
    if (!breakdown.audio.contains(code) && !breakdown.subtitles.contains(code))
        CloseIfOpened();
}

// Sends the opening once the access entry, the episode and the video's version are known. A
// missing piece ends the method without an event.
Platform::Task<> VideoScreen::SendScreenOpenEvent()
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    if (!_toonResource || !_screenOpenAnalytics)
        co_return;
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
        _toonsAccessManager->GetToonAccess(_videoManager->CurrentToonId(), false, {});
    std::shared_ptr<Protocol::ToonAccessData> access = co_await fetching;
    if (destroyed.IsCancellationRequested() || !access)
        co_return;
    if (!_toonsAccessManager->GetEpisodeAccessData(*access, _videoManager->CurrentEpisodeId()))
        co_return;
    if (_forceToonAccessDataUpdateTask && !_forceToonAccessDataUpdateTask->IsCompleted()) {
        // A copy of the task, so the member may be replaced during the wait. Only the end of the
        // refresh matters here, so its failure is swallowed.
        Platform::Task<> refetch = *_forceToonAccessDataUpdateTask;
        try {
            co_await refetch;
        } catch (...) {
        }
        if (destroyed.IsCancellationRequested() || !IsOnStack())
            co_return;
    }
    // Read after the waits, because the playlist and the index may have changed since the method
    // began.
    const auto& playlist = _videoManager->GetPlaylist();
    if (!playlist || _playlistIndex < 0 || _playlistIndex >= static_cast<int>(playlist->size()))
        co_return;
    std::shared_ptr<PlaylistElement> element = (*playlist)[static_cast<std::size_t>(_playlistIndex)];
    if (!element || !element->episodeResource)
        co_return;
    if (!element->videoResource) {
        // A locked episode's video is refused (and the refusal shown): its opening waits for the unlock.
        if (!_videoManager->HasEpisodeAccess(_playlistIndex))
            co_return;
        Platform::Task<bool> loading = _videoManager->LoadVideoResource(_playlistIndex);
        const bool loaded = co_await loading;
        if (destroyed.IsCancellationRequested() || !loaded || !element->videoResource)
            co_return;
    }
    // The access entry is read again: the record may have been replaced meanwhile.
    const Protocol::EpisodeAccessData* entry =
        _toonsAccessManager->GetEpisodeAccessData(*access, _videoManager->CurrentEpisodeId());
    if (entry)
        _screenOpenAnalytics->SendScreenOpenAnalytics(AnalyticsId, *element->episodeResource, *entry,
                                                      element->videoResource->version);
}

void VideoScreen::OnScreenFocusEnter()
{
    BaseScreen::OnScreenFocusEnter();
    // Gaining focus sends the event again, apart from the one that starting playback sends.
    SendScreenOpenEvent().Forget();
    // A wait that OnDisable dropped, or that was not started in an inactive hierarchy, is taken up
    // here if the picture is still missing.
    if (IsWaitingForPicture()) {
        StopRoutines();
        StartWaitPlayerPrepared();
    }
}

// --- Closing ---

void VideoScreen::OnBackButtonPressed()
{
    _videoManager->RequestCancel();
    if (_cancellationTokenSource) {
        // The viewing's source is dropped once cancelled, so later reads see a cancelled token
        // that nothing disposes under them.
        auto cancelled = std::make_shared<Platform::CancellationTokenSource>();
        cancelled->Cancel();
        _cancellationTokenSource->CancelAndDispose();
        // Replaced rather than emptied: without a source ViewingToken would hand out a default
        // token, and steps that ask for it later would carry on.
        _cancellationTokenSource = std::move(cancelled);
    }
    BaseScreen::OnBackButtonPressed();
}

void VideoScreen::CloseScreen(bool closeInstantly)
{
    // Saved before the base class closes the screen, while the player can still tell its position.
    SaveCurrentPosition();
    BaseScreen::CloseScreen(closeInstantly);
}

// --- Connection recovery (wired, idle on this platform) ---

void VideoScreen::SubscribeOnIosLoadingFailed()
{
    if (!_internetManager)
        return;
    // The assignment replaces an earlier subscription, so repeated losses of the connection leave
    // a single listener.
    _connectionChanged = _internetManager->OnInternetConnectionStatusChanged().Subscribe(
        [this](InternetConnectionState state) { OnLoadingFailed(state).Forget(); });
}

Platform::Task<> VideoScreen::OnLoadingFailed(InternetConnectionState state)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // These two states are passed over and the subscription stays, so a later change of state can
    // still resume the video.
    if (state == InternetConnectionState::None || state == InternetConnectionState::Inactive)
        co_return;
    const Platform::CancellationToken token = ViewingToken();
    if (!_videoManager->GetPlaylist() || token.IsCancellationRequested()) {
        CloseIfOpened();
        co_return;
    }
    std::string url;
    try {
        Platform::Task<std::string> addressing = GetUrlFromPlaylist(_playlistIndex, token);
        url = co_await addressing;
    } catch (const std::exception& exception) {
        if (destroyed.IsCancellationRequested())
            co_return;
        LogError(FormatIndexed("Unable to get url from playlist on loading failed! Reason: {0}", {exception.what()}));
        CloseIfOpened();
        co_return;
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    // An empty address closes the screen here, also for a locked episode, whereas TryInitInternal
    // keeps the screen open behind the popup.
    if (url.empty() || token.IsCancellationRequested()) {
        CloseIfOpened();
        co_return;
    }
    try {
        if (_currentPlayer)
            _currentPlayer->OpenMedia(url, false);
        // Takes the same path as the first start, so playback resumes from the saved position.
        Platform::Task<> playing = PlayPreparedVideoAsync(token, true);
        co_await playing;
        // The listener goes once playback has been restored; until then a further change of state
        // can start another try.
        if (!destroyed.IsCancellationRequested())
            _connectionChanged.Reset();
    } catch (const std::exception& exception) {
        if (destroyed.IsCancellationRequested())
            co_return;
        LogError(FormatIndexed("Unable to PlayPreparedVideoAsync. Reason: {0}", {exception.what()}));
        CloseIfOpened();
    }
}

} // namespace Orvane::Media
