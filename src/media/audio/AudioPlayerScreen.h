/*
 * Declares a screen that fetches a title and an episode's audio data, loads the clip and keeps the
 * playback state. It starts out empty: SetParts supplies the widgets, Inject receives the
 * container for the services, and SetEpisode names the title and episode. Answers to the two
 * requests arrive in OnToonResourceUpdated and OnAudioUpdated, while LoadClipAsync takes the url
 * of the clip. Longer work runs as tasks that receive a cancellation token, and callbacks and
 * tasks meet in the same private fields, so a change to one of those fields can affect several
 * paths.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/responses/GetAudioResponse.h"
#include "src/backend/records/responses/GetToonByIdResponse.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/media/IAudioPlayerScreen.h"

namespace Platform {
// Names are enough for the types declared ahead here, because the class holds them only through
// pointers. Platform::Container, Protocol::IGameClient and Localization::ILocalizationManager are
// not declared here and must come in through the includes, so dropping an include can break this
// header.
class AudioClip;
class Button;
class Image;
class Node;
class Text;
} // namespace Platform

namespace Orvane {
class ApplicationFocusDispatcher;
class OverlayMenu;
class UniversalPopupHelper;
namespace Analytics {
class IAppsFlyerAnalytics;
class IContentScreenOpenAnalytics;
class IEpisodeCompletedAttribution;
class IProgressUpdateAnalytics;
class IShareButton;
} // namespace Analytics
class ITimeManager;
namespace Commerce {
class AutoUnlockToggle;
class IAutoUnlockService;
class IToonsAccessManager;
} // namespace Commerce
namespace Community {
class IBotPanelView;
}
namespace Network {
class NetworkErrorsScreenManager;
}
namespace Reader {
class IReadPageScreenManager;
class ToonReadingProgressService;
} // namespace Reader
namespace Series {
class ComicPageTryOtherFormatsView;
class ILikesFavoritesToggle;
class TimeLeftLabel;
} // namespace Series
namespace StorageSystem {
class AccountSpecificStorage;
}
namespace UI {
class LoadableImage;
}
} // namespace Orvane

namespace Orvane::Media {

class AudioClipLoader;
class AudioPlaybackSlider;
class AudioPlayerScreenLanguageValuesProvider;
class AudioPlayer;

// The full-screen player of one audio episode: downloads its file, plays it through the shared
// player from the saved position, moves through the title's episodes and reports the position.
class AudioPlayerScreen final : public IAudioPlayerScreen {
public:
    static constexpr std::string_view LogChannel = "AudioPlayerScreen";
    static constexpr std::string_view TemplatePath = "Screens/AudioPlayerScreen";
    static constexpr std::string_view ListenPageScreenId = "audio_listen_page";
    // Kept as double like RealTime() and _lastSentProgressTime, so elapsed time can be compared
    // without narrowing a large clock value to float. With a last send at 100, the interval is
    // over at 110.
    static constexpr double SendProgressUpdateInterval = 10;
    // On a 600-second clip the last ten seconds begin at 590, so a saved position of 595 starts
    // from 0, while 120 resumes at 120.
    static constexpr float ResetPositionForAlmostFinishedAfterLoadSeconds = 10.0f;
    static constexpr float TimeToSkipToEpisodeStartSeconds = 15.0f;
    // Equal to TimeToSkipToEpisodeStartSeconds in value only; the two are separate constants, so
    // changing one leaves the other as it is.
    static constexpr float SkipSeconds = 15.0f;
    // A fraction, not seconds: 0.97 of a 600-second clip is 582 seconds.
    static constexpr float CompleteProgressThreshold = 0.97f;

    // Plain pointers that own nothing: copying the struct copies the addresses, and destroying it
    // leaves the widgets alone. A part that is not filled in stays null.
    struct Parts {
        Platform::Button* closeButton = nullptr;
        Platform::Button* settingsButton = nullptr;
        AudioPlayerScreenLanguageValuesProvider* languageValuesProvider = nullptr;
        Platform::Text* headerText = nullptr;
        OverlayMenu* overlayMenu = nullptr;
        Commerce::AutoUnlockToggle* autoUnlockToggle = nullptr;
        UI::LoadableImage* cover = nullptr;
        Platform::Text* episodeNameText = nullptr;
        Platform::Text* episodeNumberText = nullptr;
        Platform::Node* passBadge = nullptr;
        Series::TimeLeftLabel* passBadgeText = nullptr;
        Platform::Node* coverSideButtonsPanel = nullptr;
        Series::ILikesFavoritesToggle* likesToggle = nullptr;
        Series::ILikesFavoritesToggle* favoritesToggle = nullptr;
        Analytics::IShareButton* shareButton = nullptr;
        // The share button's own button, which is off without an episode to share.
        Platform::Button* shareButtonButton = nullptr;
        Platform::Button* episodesButton = nullptr;
        Platform::Image* loadingIndicatorMask = nullptr;
        AudioPlaybackSlider* playbackSlider = nullptr;
        Platform::Text* elapsedTimeText = nullptr;
        Platform::Text* timeLeftText = nullptr;
        Platform::Button* playPauseButton = nullptr;
        Platform::Node* playIcon = nullptr;
        Platform::Node* pauseIcon = nullptr;
        Platform::Button* rewindBackButton = nullptr;
        Platform::Button* rewindForwardButton = nullptr;
        Platform::Button* previousTrackButton = nullptr;
        Platform::Button* nextTrackButton = nullptr;
        Series::ComicPageTryOtherFormatsView* tryOtherFormats = nullptr;
        Community::IBotPanelView* botPanelView = nullptr;
    };

    // Leaves every service and widget pointer null and both ids at 0, so the screen is not usable
    // until it has been given its parts and services.
    AudioPlayerScreen() = default;
    ~AudioPlayerScreen() override;

    // Replaces the whole set, not just the fields that were filled in: a part missing from the new
    // struct becomes null even if it was set before.
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::string AnalyticsScreenId() const override { return std::string(ListenPageScreenId); }
    // False because the screen has its own SendScreenOpenEvent; returning true would ask for an
    // automatic event as well.
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return false; }
    void ClosedByScreenManager(bool hideInstantly) override;
    void OnHideAnimationStart() override;
    void OnScreenFocusEnter() override;

    void SetEpisode(int toonId, int episodeId) override;

    // "{minutes}:{seconds:00}", minutes not wrapped into hours; below 0 reads as 0.
    static std::string GetTimeString(float seconds);
    // Where a freshly loaded clip starts: the wished fraction, else the saved position; a
    // position in the last seconds of the clip, beyond it or below 0 starts from the beginning.
    static float StartPosition(std::optional<float> wishedNormalizedPosition, std::optional<int> savedSeconds,
                               float clipLength);

    void OnPlayPauseButtonClick();
    void OnRewindBackClick();
    void OnRewindForwardClick();
    // A member task, unlike the static ones below, so it works through this: the screen must still
    // exist whenever the task resumes and touches a field.
    Platform::Task<> OnPreviousTrackClick();
    Platform::Task<> OnNextTrackClick();
    void ShowAllEpisodesPopup();
    void OnLanguageSelected(const std::string& code);
    void OnBotOpened();
    void OnApplicationFocus(bool hasFocus);

    int ToonId() const { return _toonId; }
    int EpisodeId() const { return _episodeId; }
    // Returns a reference to the field itself, which is empty until a title is stored. Copy the
    // pointer if it must survive a later change of title; the same holds for Audio().
    const std::shared_ptr<Protocol::ToonResource>& Toon() const { return _toonResource; }
    const std::shared_ptr<Protocol::AudioResource>& Audio() const { return _audioResource; }
    // No recorded choice counts as playing, so a clip starts by default and only an explicit false
    // keeps it paused.
    bool IsPlayingAfterLoading() const { return _isPlayingAfterLoading.value_or(true); }
    bool IsEpisodesScreenLoading() const { return _episodesScreenLoadingInProgress; }

private:
    bool OwnsPlayerClip() const;
    int CurrentEpisodeIndex() const;
    std::shared_ptr<Protocol::EpisodeResource> CurrentEpisode() const;
    void OnToonResourceUpdated(const std::shared_ptr<Protocol::GetToonByIdResponse>& response);
    void OnAudioUpdated(const std::shared_ptr<Protocol::GetAudioResponse>& response);
    // Takes two tokens because a load can end in two ways: lifetime covers the whole screen, token
    // just this load. The url comes by value, so a later change to _audioClipUrl cannot alter a
    // load already under way.
    static Platform::Task<> LoadClipAsync(AudioPlayerScreen* self, Platform::CancellationToken lifetime,
                                          Platform::CancellationToken token, std::string url);
    void OnIsPlayingChanged(bool isPlaying);
    void OnPlaybackPositionChanged(float seconds);
    void OnSliderValueChanged(float value);
    void OnSliderValueChangedByUser(float value);
    Platform::Task<> OnPlaybackEnded();
    // Static with an explicit self, as in the other tasks of this shape. The raw pointer does not
    // keep the screen alive, so after a wait the lifetime token has to be checked before self is
    // used.
    static Platform::Task<> OpenOrTryToUnlock(AudioPlayerScreen* self, Platform::CancellationToken lifetime, int toonId,
                                              int episodeId);
    static Platform::Task<> MoveToEpisode(AudioPlayerScreen* self, Platform::CancellationToken lifetime, int toonId,
                                          int episodeId);
    // The failed-request popup for missing access data; true once the user retried.
    Platform::Task<bool> WaitForRetryAfterMissingAccess(Platform::CancellationToken lifetime);
    // The result shares ownership, so the episode stays valid even if _toonResource is replaced
    // meanwhile. The pointer can be empty and needs a check before use.
    static Platform::Task<std::shared_ptr<Protocol::EpisodeResource>>
    GetEpisodeResource(AudioPlayerScreen* self, Platform::CancellationToken lifetime, int toonId, int episodeId);
    void UpdatePassBadge();
    static Platform::Task<> SendScreenOpenEvent(AudioPlayerScreen* self, Platform::CancellationToken lifetime);
    static Platform::Task<> UpdatePassBadgeAsync(AudioPlayerScreen* self, Platform::CancellationToken lifetime);
    void UpdateButtonsInteractable();
    void SendCurrentProgress();
    // Ids and position are passed by value, which ties the report to the moment of the call:
    // moving to another episode while it is pending does not change what is reported.
    static Platform::Task<> SendProgress(AudioPlayerScreen* self, Platform::CancellationToken lifetime, int toonId,
                                         int episodeId, float seconds);
    void SendProgressUpdateEvent(int episodeId, float seconds);
    void DestroyClip();
    void DisposeRequests();
    void SetInteractable(bool value);
    static Platform::Task<> ShowAllEpisodesPopupAsync(AudioPlayerScreen* self, Platform::CancellationToken lifetime);
    void ShowCurrentLanguage();
    void UpdateShareButton();
    double RealTime() const;

    Parts _parts;
    // The service pointers from here to _episodeCompletedAttribution are not owned: the screen
    // never frees them by going away, and they have to outlive its use of them.
    Protocol::IGameClient* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    AudioClipLoader* _audioClipLoader = nullptr;
    AudioPlayer* _audioPlayer = nullptr;
    StorageSystem::AccountSpecificStorage* _accountSpecificStorage = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Commerce::IAutoUnlockService* _autoUnlockService = nullptr;
    Network::NetworkErrorsScreenManager* _networkErrorsScreenManager = nullptr;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    Reader::IReadPageScreenManager* _readPageScreenManager = nullptr;
    Analytics::IProgressUpdateAnalytics* _progressAnalytics = nullptr;
    Analytics::IContentScreenOpenAnalytics* _screenOpenAnalytics = nullptr;
    ITimeManager* _timeManager = nullptr;
    ApplicationFocusDispatcher* _focusDispatcher = nullptr;
    UniversalPopupHelper* _universalPopupHelper = nullptr;
    Analytics::IAppsFlyerAnalytics* _appsFlyerAnalytics = nullptr;
    Analytics::IEpisodeCompletedAttribution* _episodeCompletedAttribution = nullptr;

    int _toonId = 0;
    int _episodeId = 0;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetToonByIdResponse>> _toonResourceRequestWrapper;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetAudioResponse>> _audioRequestWrapper;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    std::shared_ptr<Platform::AudioClip> _audioClip;
    std::shared_ptr<Protocol::AudioResource> _audioResource;
    std::string _audioClipUrl;
    // Separate from _lifetime so that one clip load can be cancelled while the screen's other
    // tasks go on. Empty means there is no source to cancel.
    std::optional<Platform::CancellationTokenSource> _audioClipLoadingTokenSource;
    // A fraction of the clip, not seconds. Empty and 0 differ: with empty, StartPosition falls
    // back to the saved position, while 0 asks for the beginning. For example, 0.5 on a 600-second
    // clip means 300 seconds.
    std::optional<float> _nextNormalizedPlaybackPosition;
    std::optional<bool> _isPlayingAfterLoading;
    double _lastSentProgressTime = 0;
    bool _hasProgressToSend = false;
    bool _episodesScreenLoadingInProgress = false;
    float _timeSinceStartForAnalytics = 0;
    bool _completeDateSent = false;
    // Members are destroyed in reverse order, so the subscriptions declared below go before this
    // source, and before the request wrappers and clip above. Keep them last, so that no callback
    // is still subscribed while the fields it uses are being destroyed.
    Platform::CancellationTokenSource _lifetime;
    std::vector<Platform::Subscription> _subscriptions;
    // Held apart from _subscriptions, as is _audioAnswers, so that each can be replaced or dropped
    // without touching the others.
    Platform::Subscription _toonAnswers;
    Platform::Subscription _audioAnswers;
};

} // namespace Orvane::Media
