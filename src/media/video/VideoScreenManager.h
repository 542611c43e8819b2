/*
 * Holds what the player screen, the media players and the backend calls share while a show is
 * watched. Tasks fetch the toon and its videos, playlist indexes then address the episodes, and
 * accessors expose the current toon, element and player. Three events tell listeners that this
 * state has moved on. Speed and track choices are stored through setters and reach a player
 * through the separate Apply methods. Cancellation has two scopes, one for a viewing and one for
 * the object's whole life.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/VideoResource.h"
#include "src/backend/records/responses/GetVideoResponse.h"
#include "src/core/config/records/VideoPlayerDefaultSettings.h"
#include "src/media/video/PlaylistElement.h"
#include "src/media/video/VideoPlayerUserSettingsData.h"

namespace Platform {
// Forward declarations are enough here because these types appear only as pointers or references;
// a source that calls into them needs their full headers.
class IMediaPlayer;
}
namespace Orvane {
class IScreenManager;
class ITimeManager;
} // namespace Orvane
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::Analytics {
class IEpisodeCompletedAttribution;
class IProgressUpdateAnalytics;
} // namespace Orvane::Analytics
namespace Orvane::Reader {
class ToonReadingProgressService;
}
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}
namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Commerce {
class IToonsAccessManager;
class ISubscriptionManager;
} // namespace Orvane::Commerce
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Media {

// The playback model of the show player: the playlist with its loaded videos, the show and its
// access, the registered players, the viewer's track choices and the position uploads. Lives
// for the app run; main thread only.
class VideoScreenManager final : public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "VideoScreenManager";
    static constexpr float CompleteProgressThreshold = 0.97f;
    // A string_view does not convert implicitly to std::optional<std::string>, so build a
    // std::string from this key before handing it to the language setters below.
    static constexpr std::string_view SubtitlesOffKey = "toggle_off";
    static constexpr std::string_view FallbackAudioLanguage = "en";

    // Nothing in here is owned, so each service must outlive the manager. The reference members
    // must all be bound when the struct is filled, whereas the two pointers may be null and need a
    // check before each use.
    struct Dependencies {
        IScreenManager& screenManager;
        Protocol::IGameClient& client;
        ITimeManager& timeManager;
        // Either may be missing where analytics are not bound.
        Analytics::IProgressUpdateAnalytics* progressAnalytics;
        Analytics::IEpisodeCompletedAttribution* completedAttribution;
        Reader::ToonReadingProgressService& readingProgressService;
        StorageSystem::AccountSpecificStorage& storage;
        Config::GameBalanceController& gameBalance;
        Commerce::IToonsAccessManager& toonAccessManager;
        Localization::ILocalizationManager& localizationManager;
        Commerce::ISubscriptionManager& subscriptionManager;
    };
    using Playlist = std::vector<std::shared_ptr<PlaylistElement>>;

    explicit VideoScreenManager(Dependencies dependencies);
    ~VideoScreenManager() override;
    // Deleting the copy also suppresses the implicit move, so the object keeps one address.
    // SendProgressAsync relies on that, since it carries a raw pointer to the manager.
    VideoScreenManager(const VideoScreenManager&) = delete;
    VideoScreenManager& operator=(const VideoScreenManager&) = delete;
    void Dispose() override;

    // Null until a player is set, so check the result before using it.
    Platform::IMediaPlayer* CurrentPlayer() const { return _currentPlayer; }
    void SetCurrentPlayer(Platform::IMediaPlayer* player);
    // Returns a reference to the member itself, so it follows later changes. Copy the shared_ptr
    // to keep the same element across a wait.
    const std::shared_ptr<PlaylistElement>& CurrentPlaylistElement() const { return _currentPlaylistElement; }
    std::shared_ptr<Protocol::EpisodeResource> CurrentEpisode() const;
    int CurrentEpisodeId() const;
    // Starts at 0, which is also a valid first position; 0 alone therefore does not prove that a
    // playlist exists.
    int CurrentIndex() const { return _currentIndex; }
    const std::shared_ptr<Protocol::ToonResource>& CurrentToon() const { return _currentToon; }
    int CurrentToonId() const { return _currentToonId; }
    // Null before the first build and after the screen closed.
    const std::optional<Playlist>& GetPlaylist() const { return _toonPlaylist; }
    const std::shared_ptr<VideoPlayerDefaultSettings>& PlayerDefaultSettings() const { return _playerDefaultSettings; }
    const std::vector<Platform::IMediaPlayer*>& Players() const { return _players; }

    // 1.0 until the viewer chose a speed.
    float PlaybackSpeedUserSetting() const;
    // Only stores the number: passing 1.5 leaves the running player as it is until the speed is
    // applied to it. No range check happens here.
    void SetPlaybackSpeedUserSetting(float value) { _playbackSpeedUserSetting = value; }
    std::optional<std::string> DefaultSubtitlesLanguage();
    void SetDefaultSubtitlesLanguage(std::optional<std::string> value);
    int DefaultQualitySettings();
    void SetDefaultQualitySettings(int value);
    std::optional<std::string> DefaultAudioLanguage();
    void SetDefaultAudioLanguage(std::optional<std::string> value);
    std::optional<std::string> UserSelectedTextTrackLanguage();
    void SetUserSelectedTextTrackLanguage(std::optional<std::string> value);
    std::optional<std::string> UserSelectedAudioLanguageSelected();
    void SetUserSelectedAudioLanguageSelected(std::optional<std::string> value);

    Platform::Task<std::shared_ptr<Protocol::ToonResource>> GetToonById(int toonId, Platform::CancellationToken token);
    // Takes the shared_ptr by value so the task can hold the toon even if the caller drops its own
    // copy meanwhile.
    Platform::Task<bool> CacheToonVideos(std::shared_ptr<Protocol::ToonResource> toonResource, int currentEpisodeId,
                                         Platform::CancellationToken token);
    // Expects a position in the playlist, unlike the overload below, which takes a toon and an
    // episode id. All of these are plain ints, so the compiler will not catch an id passed as an
    // index.
    Platform::Task<bool> LoadVideoResource(int playlistIndex);
    Platform::Task<std::shared_ptr<Protocol::VideoResource>> LoadVideoResource(int toon, int episode,
                                                                               Platform::CancellationToken token);
    Platform::Task<std::shared_ptr<Protocol::VideoResource>>
    GetOrLoadVideoResourceForEpisode(std::shared_ptr<Protocol::EpisodeResource> episode);
    Platform::Task<int> GetCurrentVideoProgress(Platform::CancellationToken token);
    // Starts the upload; nobody waits for it.
    void SetCurrentVideoProgress(int progress, float timeSinceStartReadingSeconds);
    void OnVideoChanged(int index);

    bool HasEpisodeAccess(int index) const;
    bool IsEpisodeExists(int index) const;
    bool IsPlaylistElementExistAt(int index) const;
    std::shared_ptr<Protocol::EpisodeResource> GetEpisodeByIndex(int index) const;
    // Use the number only when the result is true; the same goes for the other lookups here that
    // fill a reference parameter.
    bool HasNextEpisode(int& nextEpisodeNumber) const;
    bool HasPreviousEpisode(int& previousEpisodeNumber) const;
    bool TryGetNextEpisode(std::shared_ptr<Protocol::EpisodeResource>& episodeResource) const;
    bool FindPlaylistIndexForEpisode(const Protocol::EpisodeResource& episode, int& index) const;

    // The callback is taken by value and may run after the caller has returned, so whatever it
    // captures by reference must live until the popup closes.
    void ShowUnlockPopup(int index, std::function<void()> onPopupClosedAction);
    Platform::Task<> ForceUpdateToonAccess();
    const std::shared_ptr<Protocol::ToonAccessData>& ToonAccessData() const { return _toonAccessData; }

    void ResetPlayers();
    void AddPlayer(Platform::IMediaPlayer* player);
    // Being const, it cannot call the non-const UserSettings(). It works on the player passed in,
    // which need not be the current one.
    void InitialSetupPlayer(Platform::IMediaPlayer& player) const;

    void ApplyAllUserSettingsToCurrentPlayer();
    void ApplyUserPlaybackSpeedSettingOrDefaultToCurrentPlayer();
    void ApplyUserSubtitlesLanguageOrDefaultToCurrentPlayer();
    void ApplyUserAudioLanguageOrDefaultToCurrentPlayer();

    std::string GetToonTitle() const;
    std::string GetEpisodeTitle() const;
    int GetEpisodeNumber() const;

    void RequestCancel();
    void OnVideoScreenClosed();

    Platform::Event<>& OnVideoPlayerChanged() { return _onVideoPlayerChanged; }
    // Handlers receive a reference to a shared_ptr; copy it if the toon is needed after the
    // handler returns.
    Platform::Event<const std::shared_ptr<Protocol::ToonResource>&>& OnCurrentToonChanged()
    {
        return _onCurrentToonChanged;
    }
    Platform::Event<>& OnVideoHasChanged() { return _onVideoHasChanged; }

private:
    // The length is a span, not an end position: start 30 and length 120 end at 150. Both default
    // to 0, so check the length before dividing by it.
    struct Timeline {
        double start = 0.0;
        double length = 0.0;
    };

    // Fetch the record anew for each use, because the reference belongs to the account read at
    // that moment.
    VideoPlayerUserSettingsData& UserSettings();
    void SetCurrentToon(std::shared_ptr<Protocol::ToonResource> toon);
    void OnLanguageChanged(const std::string& newLanguageCode);
    Platform::CancellationToken ViewingToken() const;
    bool IsViewingOpen() const;
    std::optional<Timeline> CurrentTimeline() const;
    // The pointer is borrowed, so do not keep it across a wait: a playlist change can release the
    // video behind it.
    const Protocol::VideoResource* CurrentVideo() const;
    void SendProgressUpdateEvent(const Protocol::EpisodeResource& episode, float timeSinceStartReadingSeconds);
    // Static, with the ids and progress copied in, so an upload already started keeps describing
    // its own episode after the viewer moves to another. After a wait, check the token before
    // touching self, which may be gone by then.
    static Platform::Task<> SendProgressAsync(VideoScreenManager* self, Platform::CancellationToken lifetime,
                                              int toonId, int episodeId, int progress,
                                              float timeSinceStartReadingSeconds);
    Platform::Task<> CloseVideoScreenAsync();

    IScreenManager& _screenManager;
    Protocol::IGameClient& _client;
    ITimeManager& _timeManager;
    Analytics::IProgressUpdateAnalytics* _progressAnalytics;
    Analytics::IEpisodeCompletedAttribution* _completedAttribution;
    Reader::ToonReadingProgressService& _readingProgressService;
    Platform::Event<> _onVideoPlayerChanged;
    Platform::Event<const std::shared_ptr<Protocol::ToonResource>&> _onCurrentToonChanged;
    StorageSystem::AccountSpecificStorage& _storage;
    Config::GameBalanceController& _gameBalance;
    Commerce::IToonsAccessManager& _toonAccessManager;
    Localization::ILocalizationManager& _localizationManager;
    Commerce::ISubscriptionManager& _subscriptionManager;
    Platform::Event<> _onVideoHasChanged;
    Platform::IMediaPlayer* _currentPlayer = nullptr;
    std::vector<Platform::IMediaPlayer*> _players;
    // A negative value means no speed was chosen. The getter then reports 1.0, so only this field
    // tells an untouched speed from a deliberate 1.0.
    float _playbackSpeedUserSetting = -1.0f;
    // The record of the account last read; a new account's record gets its audio default once.
    VideoPlayerUserSettingsData* _userSettings = nullptr;
    // Stands in when the stored record cannot be read, so the choices still work for the run.
    VideoPlayerUserSettingsData _unreadableSettings;
    std::shared_ptr<VideoPlayerDefaultSettings> _playerDefaultSettings;
    // An empty optional means no playlist was built, which differs from a built playlist with no
    // elements; test it before indexing.
    std::optional<Playlist> _toonPlaylist;
    int _currentToonId = 0;
    int _currentIndex = 0;
    std::shared_ptr<Protocol::ToonResource> _currentToon;
    bool _completeDateSent = false;
    // Null at first, unlike _lifetime, which exists as long as the manager does; code reading it
    // must allow for no viewing.
    std::shared_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    // Empty while no video request is stored, which keeps that state apart from a request that is
    // still running.
    std::optional<Platform::Task<std::shared_ptr<Protocol::GetVideoResponse>>> _loadTask;
    // Shares ownership, so the element survives the playlist being replaced. Update it together
    // with _currentIndex and _toonPlaylist, or the three will describe different episodes.
    std::shared_ptr<PlaylistElement> _currentPlaylistElement;
    Platform::CancellationTokenSource _lifetime;
    // The subscriptions come last because members are destroyed in reverse order: they go first,
    // while the state their handlers use is still intact.
    Platform::Subscription _accessUpdated;
    Platform::Subscription _languageChanged;
    Platform::Subscription _subscriptionsChanged;
};

} // namespace Orvane::Media
