/*
 * Declares a video screen that is driven from three sides: lifecycle and frame callbacks, calls
 * through the screen interface, and events from players, the carousel, the connection and the
 * language. Longer work is expressed as tasks, several of which take a cancellation token, while
 * per-frame work goes through small step methods. Both sides meet in shared fields: the current
 * player, the episode and playlist positions, the in-progress flags and the cancellation sources.
 * Template parts and services are plain pointers that start null, so they have to be set before a
 * method uses them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/MediaTypes.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/media/IVideoScreen.h"

namespace Platform {
class Button;
class IMediaPlayer;
} // namespace Platform
namespace Orvane {
class InternetConnectionCheckManager;
class SleepTimeoutManager;
// Declared without its values, which is enough to pass it by value because a scoped enum has int
// as its underlying type by default. The full definition must keep int, or the two declarations
// conflict.
enum class InternetConnectionState;
namespace Analytics {
class IAppsFlyerAnalytics;
class IContentScreenOpenAnalytics;
} // namespace Analytics
namespace Commerce {
class IAutoUnlockService;
class IToonsAccessManager;
} // namespace Commerce
namespace Localization {
class ILocalizationManager;
}
namespace Reader {
class ToonReadingProgressService;
}
namespace UI {
class InfiniteCarouselVertical;
}
} // namespace Orvane

namespace Orvane::Media {

class SubtitlesView;
class VideoAutoUnlockController;
class VideoPlayerCarouselElement;
class VideoPlayerControl;
class VideoScreenManager;

// The state of the per-frame wait for the current player's picture.
struct VideoPlayerPrepareWait {
    // A plain pointer that does not keep the player alive, so the wait must not outlast the player
    // it names.
    Platform::IMediaPlayer* player = nullptr;
    // The defaults describe a wait with no seek pending: finished is true and waiting is false
    // until a seek changes them.
    bool seekingFinished = true;
    bool waitingForSeek = false;
    Platform::Subscription seeks;
};

// The full-screen vertical player of a show: plays the asked episode from its saved position in
// one carousel panel while the next one is opened in the panel a forward swipe brings in, saves
// the position as it plays and on every switch and close, and hands locked episodes to the
// unlock popup or the silent coin unlock. Main thread only.
class VideoScreen final : public IVideoScreen {
public:
    static constexpr std::string_view LogChannel = "VideoScreen";
    static constexpr std::string_view TemplatePath = "Screens/VideoScreen";
    static constexpr float FadeDuration = 0.3f;

    // References the template sets.
    struct Parts {
        Platform::Button* backButton = nullptr;
        std::vector<VideoPlayerCarouselElement*> players;
        VideoPlayerControl* videoPlayerControl = nullptr;
        SubtitlesView* subtitlesView = nullptr;
        UI::InfiniteCarouselVertical* carousel = nullptr;
        VideoAutoUnlockController* autoUnlockController = nullptr;
    };

    VideoScreen() = default;
    ~VideoScreen() override;

    // Replaces the whole set and does nothing else, so no handlers are attached here. The argument
    // is taken by value and moved: a temporary hands over its player list without a copy, while a
    // named object is copied and stays intact for the caller.
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
    void OnBackButtonPressed() override;
    // The screen sends its own "screen_open" with the episode's parameters.
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return false; }
    void CloseScreen(bool closeInstantly) override;
    using BaseScreen::CloseScreen;
    void OnScreenFocusEnter() override;

    void Init(int toonId, int currentEpisodeId) override;
    void RewindTo(int episodeId, bool isAutoStart) override;
    // Returns a shared owner, so a caller's copy stays valid even if the screen later switches to
    // another resource. It is null until a resource has been stored.
    std::shared_ptr<Protocol::ToonResource> ToonResource() const override { return _toonResource; }
    void SelectNextElement() override;
    void SelectPreviousElement() override;
    int PlaylistIndex() const override { return _playlistIndex; }
    float TimeSinceStartReadingSeconds() const override { return _timeSinceStartReadingSeconds; }
    Platform::Event<>& OnScreenShown() override { return _onScreenShown; }
    ::Orvane::UiBlocker& UiBlocker() const override { return *_uiBlocker; }
    bool IsPauseForced() const override { return _isPauseForced; }
    // Only stores the flag. It neither pauses the player nor raises the play state event, so code
    // that needs either must do it separately.
    void SetIsPauseForced(bool value) { _isPauseForced = value; }

    Platform::Event<bool>& OnVideoPlayStateChanged() { return _onVideoPlayStateChanged; }
    Platform::Event<float>& OnProgressChanged() { return _onProgressChanged; }

    // The fire-and-forget operations as tasks, for the callers that wait for them.
    Platform::Task<> InitAsync(int toonId, int currentEpisodeId);
    // The first argument is an episode id, not a playlist position; the two are kept in separate
    // fields and must not be interchanged.
    Platform::Task<> RewindToAsync(int episodeId, bool isAutoStart);
    Platform::Task<> NextVideo();
    Platform::Task<> PreviousVideo();
    Platform::Task<> OnUnlockPopupClosed();

    bool CanSwipePredicate(bool isForward) const;
    void OnVideoSwiped(bool isForward);
    void SelectNextIfFinished();

    int CurrentIndex() const { return _currentIndex; }
    int BackupPlaylistIndex() const { return _backupPlaylistIndex; }
    int CurrentEpisodeId() const { return _currentEpisodeId; }
    Platform::IMediaPlayer* CurrentPlayer() const { return _currentPlayer; }
    int LastSavedProgress() const { return _lastSavedProgress; }
    bool IsAnyOperationInProgress() const;
    // Reports one flag alone, so false does not mean the screen is idle: an init, a rewind or a
    // switch has its own flag.
    bool IsPlayerPrepareInProgress() const { return _isPlayerPrepareInProgress; }

private:
    Platform::CancellationToken ViewingToken() const;
    // The cancellation source doubles as the destroyed flag, so the flag and the tokens taken from
    // it cannot disagree. It is a member, so this can be asked only while the object is still in
    // memory.
    bool IsDestroyed() const { return _destroyed.IsCancellationRequested(); }
    bool IsOnStack() const;
    void CloseIfOpened();
    void BlockScreen();
    void UnblockScreen();
    void SaveCurrentPosition();
    void StopAndClose(Platform::IMediaPlayer* player);
    bool IsOwnPlayer(const Platform::IMediaPlayer* player) const;
    Platform::IMediaPlayer* SelectedPanelPlayer() const;
    Platform::IMediaPlayer* NextPanelPlayer() const;
    VideoPlayerCarouselElement* SelectedElement() const;

    Platform::Task<bool> TryInitInternal();
    void InitCarouselAndPlayers();
    void FollowEpisodeOnScreen();
    void ChangePlayer(Platform::IMediaPlayer* player);
    Platform::Task<std::string> GetUrlFromPlaylist(int playlistIndex, Platform::CancellationToken token);
    // The token comes by value, so the task keeps the one it was started with even if the
    // viewing's source is replaced during a wait. Asking for the viewing token again after a wait
    // could give the token of a newer viewing.
    Platform::Task<> PrepareBeforePlayAsync(Platform::CancellationToken token);
    Platform::Task<> PlayPreparedVideoAsync(Platform::CancellationToken token, bool isNeedSendAnalytics);
    Platform::Task<> PrepareNextVideoAsync(Platform::CancellationToken token);
    // True once the player's media has loaded; false for no media or a cancelled viewing.
    static Platform::Task<bool> WaitLoaded(Platform::IMediaPlayer* player, Platform::CancellationToken token);
    Platform::Task<> SendScreenOpenEvent();
    Platform::Task<> OnLoadingFailed(InternetConnectionState state);
    void SubscribeOnIosLoadingFailed();

    // The per-frame wait until the current player shows its picture.
    void StartWaitPlayerPrepared();
    bool IsWaitingForPicture() const;
    // The unlock popup of the element, with this screen's follow-up when it closes.
    void ShowUnlockPopup(int playlistIndex);
    void StopRoutines();
    void StepWaitPlayerPrepared();
    void DispatchVideoProgress();
    void SavePeriodically();

    // The player that raised the event is passed along, because more than one panel has a player
    // and the sender need not be the current one.
    void OnPlayerEvent(Platform::IMediaPlayer& player, Platform::MediaEvent event);
    void OnPlayStateEvent(Platform::IMediaPlayer& player, Platform::MediaEvent event);
    void CloseBlockerIfNeed();
    void OnVideoStalled(bool stalled);
    void OnVideoError(Platform::MediaErrorCode error);
    void OnBeforeLanguageChanged(const std::string& newLanguageCode);

    bool TryShowNextEpisodeOverlay();
    bool TryShowNextToonOverlay();
    void ShowYMALOverlay();
    void ShowNextContentOverlay();
    void ShowLastShownContentOverlay();
    void SendEpisodeStarted(int episodeId);
    bool IsAutoUnlockOn() const;

    Parts _parts;
    Platform::Event<> _onScreenShown;
    Platform::Event<bool> _onVideoPlayStateChanged;
    Platform::Event<float> _onProgressChanged;
    VideoScreenManager* _videoManager = nullptr;
    ::Orvane::UiBlocker* _uiBlocker = nullptr;
    InternetConnectionCheckManager* _internetManager = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Commerce::IAutoUnlockService* _autoUnlockService = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    SleepTimeoutManager* _sleepTimeoutManager = nullptr;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    Analytics::IContentScreenOpenAnalytics* _screenOpenAnalytics = nullptr;
    Analytics::IAppsFlyerAnalytics* _appsFlyerAnalytics = nullptr;

    int _currentEpisodeId = 0;
    int _currentIndex = 0;
    int _playlistIndex = 0;
    // Starts at -1, which no playlist position can equal since positions count from 0. Check it
    // before indexing: converted to an unsigned size, -1 becomes the largest possible value, not
    // an element near the start.
    int _backupPlaylistIndex = -1;
    float _saveProgressInterval = 0.0f;
    float _timeSinceLastSave = 0.0f;
    int _lastSavedProgress = 0;
    float _timeSinceStartReadingSeconds = 0.0f;
    float _previousProgress = 0.0f;
    bool _isPauseForced = false;
    Platform::IMediaPlayer* _currentPlayer = nullptr;
    // Held by shared pointer so that it can be swapped for a new source while other holders keep
    // the old one. It is null at first, unlike the destroyed source, which exists as long as the
    // screen.
    std::shared_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    Platform::CancellationTokenSource _destroyed;
    // A token without its source: the screen can observe this cancellation but cannot trigger it.
    Platform::CancellationToken _servicesLifetime;

    // Each operation has its own flag, so one that ends while another still runs does not clear
    // the other's mark. A new operation needs its own flag too.
    bool _isInitInProgress = false;
    bool _isRewindInProgress = false;
    bool _isPlayPreparedVideoInProgress = false;
    bool _isPlayerPrepareInProgress = false;
    bool _isNextVideoRoutineInProgress = false;
    bool _isPreviousVideoRoutineInProgress = false;
    // Empty means no update task is stored, which differs from a stored task that has already
    // completed.
    std::optional<Platform::Task<>> _forceToonAccessDataUpdateTask;

    // Having a value is itself the sign that a wait is stored. Resetting it destroys the player
    // reference, both seek flags and the seek subscription together, so nothing from one wait
    // leaks into the next.
    std::optional<VideoPlayerPrepareWait> _prepareWait;

    // Members are destroyed in reverse order of declaration, so the subscriptions from here down
    // go before the events, state and cancellation sources above. Keep them last, so that no
    // subscription outlives the fields its handler may use.
    Platform::Subscription _languageChanged;
    Platform::Subscription _backClicked;
    Platform::Subscription _swipeFinished;
    Platform::Subscription _connectionLost;
    Platform::Subscription _connectionChanged;
    std::vector<Platform::Subscription> _playerListeners;
    std::vector<Platform::Subscription> _playStateListeners;
};

} // namespace Orvane::Media
