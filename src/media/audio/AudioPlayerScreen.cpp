/*
 * Runs the listening screen for one episode at a time: SetEpisode drops the old clip and requests
 * the title and the audio, whose answers fill the screen and start the clip's loading. The player
 * is shared, so its events count only while OwnsPlayerClip holds. Position reports mark progress,
 * which Update sends at intervals; the clip's end, a change of episode and closing send it too.
 * Moving to another episode passes an access check that opens it, unlocks it or shows the unlock
 * popup. Coroutines carry a lifetime token, cancelled in OnDestroy, to tell after a wait whether
 * the screen still exists.
 */
#include "src/media/audio/AudioPlayerScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/di/Container.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonFieldsFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/resources/CoverType.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/backend/requests/catalogue/GetAudioRequest.h"
#include "src/backend/requests/catalogue/GetEpisodeByIdRequest.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/commerce/AutoUnlockToggle.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/community/IBotPanelView.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/core/util/IndexedFormat.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/time/TimeFormatExtensions.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/IProgressUpdateAnalytics.h"
#include "src/media/audio/AudioClipLoader.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioPlayerScreenLanguageValuesProvider.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/overlay/OverlayMenu.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/episodes/AllEpisodesBottomDrawerScreen.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/series/page/ComicPageTryOtherFormatsView.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Media {

namespace {

using Logging::Vessik;

// The title with its media and episodes, the episodes with their metadata.
constexpr auto AudioToonIncludeFlags = static_cast<Protocol::ToonIncludeFlags>(
    static_cast<int>(Protocol::ToonIncludeFlags::Media) | static_cast<int>(Protocol::ToonIncludeFlags::Episodes));
constexpr std::string_view ProgressParameter = "progress";
constexpr std::string_view ReadingTimeParameter = "reading_time_sec";
constexpr std::string_view CompleteDateParameter = "complete_date";
// Handed to the error popup when access data is missing, as no status of a failed request is at
// hand there.
constexpr int MissingAccessStatus = -1;

// Parts of the layout may be absent, so a null part is skipped here instead of at each call.
void SetText(Platform::Text* text, const std::string& value)
{
    if (text != nullptr)
        text->SetText(value);
}

// The member SetInteractable(bool) hides this function inside the class, which is why the calls
// there are written with Orvane::Media:: in front.
void SetInteractable(Platform::Button* button, bool value)
{
    if (button != nullptr)
        button->SetInteractable(value);
}

} // namespace

AudioPlayerScreen::~AudioPlayerScreen() = default;

// The client, the clip loader and the player are required. The services fetched with TryResolve
// may be null, and the code that uses them has to check for that.
void AudioPlayerScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _client = &container.Resolve<Protocol::IGameClient>();
    _audioClipLoader = &container.Resolve<AudioClipLoader>();
    _audioPlayer = &container.Resolve<AudioPlayer>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _accountSpecificStorage = container.TryResolve<StorageSystem::AccountSpecificStorage>();
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _autoUnlockService = container.TryResolve<Commerce::IAutoUnlockService>();
    _networkErrorsScreenManager = container.TryResolve<Network::NetworkErrorsScreenManager>();
    _readingProgressService = container.TryResolve<Reader::ToonReadingProgressService>();
    _readPageScreenManager = container.TryResolve<Reader::IReadPageScreenManager>();
    _progressAnalytics = container.TryResolve<Analytics::IProgressUpdateAnalytics>();
    _focusDispatcher = container.TryResolve<ApplicationFocusDispatcher>();
    _screenOpenAnalytics = container.TryResolve<Analytics::IContentScreenOpenAnalytics>();
    _timeManager = container.TryResolve<ITimeManager>();
    _universalPopupHelper = container.TryResolve<UniversalPopupHelper>();
    _appsFlyerAnalytics = container.TryResolve<Analytics::IAppsFlyerAnalytics>();
    _episodeCompletedAttribution = container.TryResolve<Analytics::IEpisodeCompletedAttribution>();
}

void AudioPlayerScreen::Awake()
{
    BaseScreen::Awake();
    // Skips an absent button and keeps the subscription in _subscriptions, which OnDestroy clears;
    // the handlers hold `this` and must not outlive it.
    auto onClick = [this](Platform::Button* button, auto handler) {
        if (button != nullptr)
            _subscriptions.push_back(button->onClick.Subscribe(std::move(handler)));
    };
    onClick(_parts.closeButton, [this] { CloseScreen(false); });
    if (_parts.playbackSlider != nullptr) {
        _subscriptions.push_back(
            _parts.playbackSlider->OnSliderReleased().Subscribe([this](float v) { OnSliderValueChangedByUser(v); }));
        _subscriptions.push_back(
            _parts.playbackSlider->OnSliderValueChanged().Subscribe([this](float v) { OnSliderValueChanged(v); }));
    }
    onClick(_parts.playPauseButton, [this] { OnPlayPauseButtonClick(); });
    // The player may be playing a clip that belongs to someone else, and its position must not
    // move this slider.
    _subscriptions.push_back(_audioPlayer->OnPlaybackNormalizedPositionChanged().Subscribe([this](float p) {
        if (_parts.playbackSlider != nullptr && OwnsPlayerClip())
            _parts.playbackSlider->SetPlaybackPosition(p);
    }));
    _subscriptions.push_back(
        _audioPlayer->OnPlaybackPositionChanged().Subscribe([this](float s) { OnPlaybackPositionChanged(s); }));
    _subscriptions.push_back(_audioPlayer->OnIsPlayingChanged().Subscribe([this](bool playing) {
        if (OwnsPlayerClip())
            OnIsPlayingChanged(playing);
    }));
    _subscriptions.push_back(_audioPlayer->OnPlaybackEnded().Subscribe([this] {
        if (OwnsPlayerClip())
            OnPlaybackEnded().Forget();
    }));
    // The pause icon is shown before any clip is loaded, because a loaded clip starts by itself
    // unless the user has asked otherwise.
    OnIsPlayingChanged(true);
    if (_parts.playbackSlider != nullptr)
        _parts.playbackSlider->SetPlaybackPosition(_audioPlayer->GetNormalizedPlaybackPosition());
    onClick(_parts.rewindBackButton, [this] { OnRewindBackClick(); });
    onClick(_parts.rewindForwardButton, [this] { OnRewindForwardClick(); });
    onClick(_parts.previousTrackButton, [this] { OnPreviousTrackClick().Forget(); });
    onClick(_parts.nextTrackButton, [this] { OnNextTrackClick().Forget(); });
    onClick(_parts.episodesButton, [this] { ShowAllEpisodesPopup(); });
    if (_parts.languageValuesProvider != nullptr)
        _subscriptions.push_back(_parts.languageValuesProvider->OnLanguageSelected().Subscribe(
            [this](const std::string& code) { OnLanguageSelected(code); }));
    if (_parts.botPanelView != nullptr)
        _subscriptions.push_back(_parts.botPanelView->OnBotOpened.Subscribe([this] { OnBotOpened(); }));
    if (_focusDispatcher != nullptr)
        _subscriptions.push_back(
            _focusDispatcher->OnAppFocusChanged().Subscribe([this](bool hasFocus) { OnApplicationFocus(hasFocus); }));
}

// The token is cancelled first, so that a coroutine resuming later leaves the screen alone. The
// subscriptions go before DestroyClip, whose Pause() would otherwise call back into handlers of a
// screen being torn down.
void AudioPlayerScreen::OnDestroy()
{
    _lifetime.Cancel();
    _subscriptions.clear();
    DisposeRequests();
    DestroyClip();
    BaseScreen::OnDestroy();
}

double AudioPlayerScreen::RealTime() const
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? loop->RealtimeSinceStartup() : 0.0;
}

// Compares the two pointers, so it is also true when both are null. Callers that go on to use the
// clip therefore test _audioClip as well.
bool AudioPlayerScreen::OwnsPlayerClip() const
{
    return _audioPlayer->Clip() == _audioClip;
}

// Minutes are not split into hours and seconds are cut, not rounded: 65.9 gives "1:05", 3600 gives
// "60:00". A negative time gives "0:00".
std::string AudioPlayerScreen::GetTimeString(float seconds)
{
    const double s = std::max(0.0, static_cast<double>(seconds));
    const auto minutes = static_cast<long long>(std::floor(s / 60.0));
    const auto rest = static_cast<int>(std::floor(std::fmod(s, 60.0)));
    std::string text = std::to_string(minutes) + ":";
    if (rest < 10)
        text += '0';
    return text + std::to_string(rest);
}

// A position the user picked while loading wins over the saved one: a wish of 0.5 in a clip of 200
// s starts at 100 s. A start too near the end becomes 0, and so does any start in a clip shorter
// than that margin.
float AudioPlayerScreen::StartPosition(std::optional<float> wishedNormalizedPosition, std::optional<int> savedSeconds,
                                       float clipLength)
{
    float position = wishedNormalizedPosition ? *wishedNormalizedPosition * clipLength
                                              : static_cast<float>(savedSeconds.value_or(0));
    // A saved position below 0 comes from a faulty record: start from the beginning.
    if (position < 0 || position > clipLength - ResetPositionForAlmostFinishedAfterLoadSeconds)
        position = 0;
    return position;
}

// The same pair again changes nothing, so the clip goes on playing. Otherwise the order matters:
// what belongs to the old episode is sent and dropped before the new requests are made.
void AudioPlayerScreen::SetEpisode(int toonId, int episodeId)
{
    if (toonId == _toonId && episodeId == _episodeId)
        return;
    // Must come before the clip and the ids are replaced, since SendCurrentProgress reads all of
    // them to report the old episode.
    if (OwnsPlayerClip())
        SendCurrentProgress();
    DestroyClip();
    _toonId = toonId;
    _episodeId = episodeId;
    if (_accountSpecificStorage != nullptr)
        StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(*_accountSpecificStorage, toonId, episodeId);
    UpdateButtonsInteractable();
    // From here on no answer meant for the old episode can reach the handlers.
    DisposeRequests();
    // The two null answers empty the screen while the new requests run. They also clear
    // _toonResource and _audioResource, and other coroutines wait for the latter to be filled
    // again.
    OnToonResourceUpdated(nullptr);
    OnAudioUpdated(nullptr);
    // The result is dropped here; SendProgressUpdateEvent later asks the same service for the
    // stored progress without waiting.
    if (_readingProgressService != nullptr)
        _readingProgressService->GetReadingProgressAsync(toonId).Forget();

    auto toonRequest = std::make_shared<Protocol::GetToonByIdRequest>(toonId);
    toonRequest->includeFlags = AudioToonIncludeFlags;
    toonRequest->fieldsFlags = Protocol::ToonFieldsFlags::Metadata;
    toonRequest->showPopupOnFailure = true;
    _toonResourceRequestWrapper = std::make_unique<Protocol::RequestWrapper<Protocol::GetToonByIdResponse>>(
        toonRequest, *_client, _localizationManager);
    _toonAnswers = _toonResourceRequestWrapper->OnResponseOrNull().Subscribe(
        [this](const std::shared_ptr<Protocol::GetToonByIdResponse>& r) { OnToonResourceUpdated(r); });

    auto audioRequest = std::make_shared<Protocol::GetAudioRequest>(toonId, episodeId);
    audioRequest->showPopupOnFailure = true;
    _audioRequestWrapper = std::make_unique<Protocol::RequestWrapper<Protocol::GetAudioResponse>>(
        audioRequest, *_client, _localizationManager);
    _audioAnswers = _audioRequestWrapper->OnResponseOrNull().Subscribe(
        [this](const std::shared_ptr<Protocol::GetAudioResponse>& r) { OnAudioUpdated(r); });

    UpdatePassBadge();
    // Both values count per episode: the completion date goes out at most once, and the time for
    // analytics starts from 0.
    _completeDateSent = false;
    _timeSinceStartForAnalytics = 0;
    if (_appsFlyerAnalytics != nullptr)
        _appsFlyerAnalytics->SendEpisodeStartedAccumulatedEventIfRequired(episodeId);
}

// The subscriptions go before the wrappers they listen to, so that tearing a wrapper down cannot
// deliver an answer.
void AudioPlayerScreen::DisposeRequests()
{
    _toonAnswers.Reset();
    _audioAnswers.Reset();
    _toonResourceRequestWrapper.reset();
    _audioRequestWrapper.reset();
}

// Gives -1 while the title is not loaded or does not list the episode. Callers must test for it
// before using the index; null entries in the list are passed over.
int AudioPlayerScreen::CurrentEpisodeIndex() const
{
    if (!_toonResource || !_toonResource->episodes)
        return -1;
    const auto& episodes = *_toonResource->episodes;
    for (std::size_t i = 0; i < episodes.size(); ++i)
        if (episodes[i] && episodes[i]->id == _episodeId)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Protocol::EpisodeResource> AudioPlayerScreen::CurrentEpisode() const
{
    const int index = CurrentEpisodeIndex();
    return index < 0 ? nullptr : (*_toonResource->episodes)[static_cast<std::size_t>(index)];
}

// Also called with null, both to empty the screen and when a request gave no answer; the parts
// below then get empty values.
void AudioPlayerScreen::OnToonResourceUpdated(const std::shared_ptr<Protocol::GetToonByIdResponse>& response)
{
    _toonResource = response ? response->data : nullptr;
    SetText(_parts.headerText, _toonResource ? _toonResource->title : std::string());
    if (_parts.cover != nullptr) {
        std::string url;
        if (_toonResource)
            url = Protocol::MediaResourceExtensions::GetCoverUrl(_toonResource->media, Protocol::CoverType::Vertical,
                                                                 true)
                      .value_or(std::string());
        _parts.cover->SetupIcon(std::move(url));
    }
    if (const std::shared_ptr<Protocol::EpisodeResource> episode = CurrentEpisode()) {
        SetText(_parts.episodeNameText, episode->title);
        // Without a localization manager the bare number is shown.
        const std::string number =
            _localizationManager != nullptr
                ? _localizationManager->GetStringByKey("episode_number", "num", std::to_string(episode->number))
                : std::to_string(episode->number);
        SetText(_parts.episodeNumberText, number);
    }
    UpdateButtonsInteractable();
    if (_parts.coverSideButtonsPanel != nullptr)
        _parts.coverSideButtonsPanel->SetActive(_toonResource != nullptr);
    const std::shared_ptr<Protocol::EpisodeResource> current = CurrentEpisode();
    if (_parts.autoUnlockToggle != nullptr)
        _parts.autoUnlockToggle->SetToon(_toonId, current);
    for (Series::ILikesFavoritesToggle* toggle : {_parts.likesToggle, _parts.favoritesToggle})
        if (toggle != nullptr)
            toggle->SetToon(_toonResource);
    if (_parts.tryOtherFormats != nullptr)
        _parts.tryOtherFormats->Setup(_toonResource);
    if (_parts.botPanelView != nullptr)
        _parts.botPanelView->Init(_toonResource ? _toonResource->storyGroupId : std::string(),
                                  std::string(ListenPageScreenId));
    if (_parts.languageValuesProvider != nullptr) {
        _parts.languageValuesProvider->SetLanguages(
            current ? current->locales : std::nullopt,
            _localizationManager != nullptr ? _localizationManager->CurrentLanguageCode() : std::string());
    }
    // The audio answer may have come first: the episode to share is known only now.
    if (_audioResource)
        UpdateShareButton();
    SendScreenOpenEvent(this, _lifetime.Token()).Forget();
}

// The event needs the episode, its access entry and the audio version. A missing episode or entry
// ends it quietly, while the audio answer is waited for frame by frame, as it may come after the
// title.
Platform::Task<> AudioPlayerScreen::SendScreenOpenEvent(AudioPlayerScreen* self, Platform::CancellationToken lifetime)
{
    if (self->_screenOpenAnalytics == nullptr || self->_toonsAccessManager == nullptr)
        co_return;
    const std::shared_ptr<Protocol::EpisodeResource> found = self->CurrentEpisode();
    if (!found)
        co_return;
    // A copy, so that the title can be attached without changing the record shared with the
    // title's own list.
    Protocol::EpisodeResource episode = *found;
    episode.toon = self->_toonResource;
    std::shared_ptr<Protocol::ToonAccessData> access;
    try {
        access = co_await self->_toonsAccessManager->GetToonAccess(self->_toonId, false, lifetime);
    } catch (const std::exception&) {
        co_return;
    }
    if (lifetime.IsCancellationRequested() || !access)
        co_return;
    const Protocol::EpisodeAccessData* entry = self->_toonsAccessManager->GetEpisodeAccessData(*access, episode.id);
    if (entry == nullptr)
        co_return;
    // Copied before the wait below, so the event carries the access as it was when asked for.
    const Protocol::EpisodeAccessData copy = *entry;
    while (!lifetime.IsCancellationRequested() && !self->_audioResource)
        co_await Platform::NextFrame();
    if (lifetime.IsCancellationRequested())
        co_return;
    self->_screenOpenAnalytics->SendScreenOpenAnalytics(ListenPageScreenId, episode, copy,
                                                        self->_audioResource->version);
}

void AudioPlayerScreen::OnAudioUpdated(const std::shared_ptr<Protocol::GetAudioResponse>& response)
{
    _audioResource = nullptr;
    // Only the first record of the answer is used; an empty list counts as no audio.
    if (response && response->data && !response->data->empty())
        _audioResource = response->data->front();
    if (!_audioResource && _parts.playbackSlider != nullptr)
        _parts.playbackSlider->SetPlaybackPosition(0);
    SetText(_parts.elapsedTimeText, std::string());
    SetText(_parts.timeLeftText, std::string());
    // A repeated answer with the url already loaded or loading leaves the clip alone. Only a new
    // url starts a load.
    if (_audioResource && !_audioResource->url.empty() && _audioResource->url != _audioClipUrl) {
        if (_parts.playbackSlider != nullptr && _parts.playbackSlider->Slider() != nullptr)
            _parts.playbackSlider->Slider()->SetInteractable(false);
        // Has to precede the next two lines: it cancels the running load, drops its token source
        // and clears _audioClipUrl, so the new values must be set after it.
        DestroyClip();
        _audioClipLoadingTokenSource.emplace();
        _audioClipUrl = _audioResource->url;
        // Two tokens, as the load can end for two reasons: the screen is gone, or another clip has
        // replaced this one.
        LoadClipAsync(this, _lifetime.Token(), _audioClipLoadingTokenSource->Token(), _audioClipUrl).Forget();
    }
    UpdateShareButton();
}

// Called after either answer, because the episode comes from the title and the version from the
// audio. Whichever arrives last completes the pair.
void AudioPlayerScreen::UpdateShareButton()
{
    const std::shared_ptr<Protocol::EpisodeResource> episode = CurrentEpisode();
    Orvane::Media::SetInteractable(_parts.shareButtonButton, episode != nullptr);
    if (episode && _audioResource && _parts.shareButton != nullptr) {
        // A copy carries the title: the title's own record pointing back to it would never be freed.
        auto withToon = std::make_shared<Protocol::EpisodeResource>(*episode);
        withToon->toon = _toonResource;
        _parts.shareButton->Init(withToon, _audioResource->version);
    }
}

// The url is taken by value: _audioClipUrl may be cleared or replaced while this coroutine is
// suspended.
Platform::Task<> AudioPlayerScreen::LoadClipAsync(AudioPlayerScreen* self, Platform::CancellationToken lifetime,
                                                  Platform::CancellationToken token, std::string url)
{
    std::shared_ptr<Platform::AudioClip> clip;
    try {
        clip = co_await self->_audioClipLoader->LoadWithErrorScreenAsync(
            std::move(url), token, Platform::AudioType::Unknown, [self, lifetime](float progress) {
                // The loader may report after the screen is gone, so the token is tested before
                // `self` is touched.
                if (!lifetime.IsCancellationRequested() && self->_parts.loadingIndicatorMask != nullptr)
                    self->_parts.loadingIndicatorMask->SetFillAmount(progress);
            });
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& exception) {
        // Logged by the loader; the screen stays without a clip.
        (void)exception;
        co_return;
    }
    // A load that was cancelled may still come back with a clip. Storing it would overwrite the
    // state of the load that took its place.
    if (lifetime.IsCancellationRequested() || !clip || token.IsCancellationRequested())
        co_return;
    // Set before the player gets the clip: Play raises its events at once, and the handlers
    // compare the player's clip with this field.
    self->_audioClip = clip;
    if (self->_parts.playbackSlider != nullptr && self->_parts.playbackSlider->Slider() != nullptr)
        self->_parts.playbackSlider->Slider()->SetInteractable(true);
    const std::optional<int> saved =
        self->_audioResource ? self->_audioResource->currentPosition : std::optional<int>();
    const float start = StartPosition(self->_nextNormalizedPlaybackPosition, saved, static_cast<float>(clip->Length()));
    // Only an explicit false keeps the clip paused; an empty value means the user touched nothing,
    // and the clip plays.
    if (self->_isPlayingAfterLoading && !*self->_isPlayingAfterLoading) {
        self->_audioPlayer->SetClip(clip);
        self->_audioPlayer->SetPlaybackPosition(start);
        // Setting a clip and a position raises no playing event, so the icon is set by hand.
        self->OnIsPlayingChanged(false);
    } else {
        self->_audioPlayer->Play(clip, start);
    }
    // Both wishes hold for one load only. Left in place, they would override the saved position
    // and the autoplay of the next clip.
    self->_nextNormalizedPlaybackPosition.reset();
    self->_isPlayingAfterLoading.reset();
    // Now that the clip's length is known, both time labels can be filled, even if the clip stays
    // paused.
    self->OnSliderValueChanged(self->_audioPlayer->GetNormalizedPlaybackPosition());
}

void AudioPlayerScreen::OnPlayPauseButtonClick()
{
    if (_audioClip && OwnsPlayerClip()) {
        // Three cases: a playing clip pauses, a clip that has played out starts again from 0, and
        // a paused one goes on from where it stands.
        if (_audioPlayer->IsPlaying())
            _audioPlayer->Pause();
        else if (_audioPlayer->StoppedAtTheEnd())
            _audioPlayer->Play(0.0f);
        else
            _audioPlayer->Play();
        return;
    }
    // While loading, the tap is only remembered. An empty value stands for "will play", so the
    // first tap gives false, the second true, the third false again. The icon follows at once.
    _isPlayingAfterLoading = _isPlayingAfterLoading.has_value() && !*_isPlayingAfterLoading;
    OnIsPlayingChanged(*_isPlayingAfterLoading);
}

void AudioPlayerScreen::OnIsPlayingChanged(bool isPlaying)
{
    if (_parts.playIcon != nullptr)
        _parts.playIcon->SetActive(!isPlaying);
    if (_parts.pauseIcon != nullptr)
        _parts.pauseIcon->SetActive(isPlaying);
}

// Takes the normalized position: 0.25 of a clip of 200 s shows "0:50" elapsed and "2:30" left.
// Without an own clip the length counts as 0, and both labels show "0:00".
void AudioPlayerScreen::OnSliderValueChanged(float value)
{
    const float length = _audioClip && OwnsPlayerClip() ? static_cast<float>(_audioClip->Length()) : 0.0f;
    SetText(_parts.elapsedTimeText, GetTimeString(length * value));
    SetText(_parts.timeLeftText, GetTimeString((1.0f - value) * length));
}

void AudioPlayerScreen::OnSliderValueChangedByUser(float value)
{
    // Without an own clip there is nothing to seek in, so the position is kept for LoadClipAsync,
    // which hands it to StartPosition.
    if (_audioClip && OwnsPlayerClip())
        _audioPlayer->SetNormalizedPlaybackPosition(value);
    else
        _nextNormalizedPlaybackPosition = value;
}

void AudioPlayerScreen::OnRewindBackClick()
{
    if (OwnsPlayerClip())
        _audioPlayer->Skip(-SkipSeconds);
}

void AudioPlayerScreen::OnRewindForwardClick()
{
    if (OwnsPlayerClip())
        _audioPlayer->Skip(SkipSeconds);
}

void AudioPlayerScreen::OnPlaybackPositionChanged(float)
{
    if (!OwnsPlayerClip())
        return;
    // Seeking and skipping raise the same event as playing, so a move made while paused is
    // reported too.
    _hasProgressToSend = true;
    // Refreshed on each report, since the previous button depends on how far the clip has played.
    UpdateButtonsInteractable();
}

// "Previous" is on for any episode but the first, and for the first once enough has played to make
// a restart worthwhile. "Next" is off at the last one: with 3 episodes, index 2 fails 2 < 2. An
// index of -1 turns off "next".
void AudioPlayerScreen::UpdateButtonsInteractable()
{
    bool previous = false;
    bool next = false;
    if (_toonResource && _toonResource->episodes) {
        const int index = CurrentEpisodeIndex();
        const int count = static_cast<int>(_toonResource->episodes->size());
        previous = index > 0 || (_audioClip && OwnsPlayerClip() &&
                                 _audioPlayer->PlaybackPosition() > TimeToSkipToEpisodeStartSeconds);
        next = index != -1 && index < count - 1;
    }
    Orvane::Media::SetInteractable(_parts.previousTrackButton, previous);
    Orvane::Media::SetInteractable(_parts.nextTrackButton, next);
    Orvane::Media::SetInteractable(_parts.episodesButton,
                                   _toonResource != nullptr && !_episodesScreenLoadingInProgress);
}

Platform::Task<> AudioPlayerScreen::OnPreviousTrackClick()
{
    if (!_toonResource || !_toonResource->episodes) {
        Vessik::LogError("Can't switch tracks, episodes are empty", LogChannel);
        co_return;
    }
    // The same test as in UpdateButtonsInteractable: past the threshold the button restarts this
    // episode, and only before it does it go back one.
    if (_audioClip && OwnsPlayerClip() && _audioPlayer->PlaybackPosition() > TimeToSkipToEpisodeStartSeconds) {
        _audioPlayer->SetPlaybackPosition(0);
        UpdateButtonsInteractable();
        co_return;
    }
    // 0 is the first episode and -1 an unknown one; neither has a predecessor, and index - 1 below
    // would be out of range.
    const int index = CurrentEpisodeIndex();
    if (index <= 0) {
        Vessik::LogError("Can't switch tracks to the previous one", LogChannel);
        co_return;
    }
    co_await OpenOrTryToUnlock(this, _lifetime.Token(), _toonId,
                               (*_toonResource->episodes)[static_cast<std::size_t>(index) - 1]->id);
}

Platform::Task<> AudioPlayerScreen::OnNextTrackClick()
{
    if (!_toonResource || !_toonResource->episodes) {
        Vessik::LogError("Can't switch tracks, episodes are empty", LogChannel);
        co_return;
    }
    const int index = CurrentEpisodeIndex();
    const int count = static_cast<int>(_toonResource->episodes->size());
    // Keeps index + 1 below inside the list, and leaves out an episode the title does not contain.
    if (index == -1 || index >= count - 1) {
        Vessik::LogError("Can't switch tracks to the next one", LogChannel);
        co_return;
    }
    co_await OpenOrTryToUnlock(this, _lifetime.Token(), _toonId,
                               (*_toonResource->episodes)[static_cast<std::size_t>(index) + 1]->id);
}

Platform::Task<> AudioPlayerScreen::OnPlaybackEnded()
{
    // Comes first, while the clip is still held: moving on replaces it. The player already says
    // that it stopped at the end, so the full length is reported.
    SendCurrentProgress();
    if (!_toonResource || !_toonResource->episodes)
        co_return;
    const int index = CurrentEpisodeIndex();
    const int count = static_cast<int>(_toonResource->episodes->size());
    if (index == -1 || index >= count - 1)
        co_return;
    // The next episode is to start from its beginning, not from a position saved for it earlier.
    _nextNormalizedPlaybackPosition = 0.0f;
    co_await OpenOrTryToUnlock(this, _lifetime.Token(), _toonId,
                               (*_toonResource->episodes)[static_cast<std::size_t>(index) + 1]->id);
}

void AudioPlayerScreen::SetInteractable(bool value)
{
    if (Platform::CanvasGroup* group = CanvasGroup())
        group->SetInteractable(value);
}

// Switches the whole screen off during the move, so that a second tap cannot start another one. An
// exception is logged here, so input comes back after a failed move as well, provided the screen
// still exists.
Platform::Task<> AudioPlayerScreen::OpenOrTryToUnlock(AudioPlayerScreen* self, Platform::CancellationToken lifetime,
                                                      int toonId, int episodeId)
{
    self->SetInteractable(false);
    try {
        co_await MoveToEpisode(self, lifetime, toonId, episodeId);
    } catch (const std::exception& exception) {
        if (!lifetime.IsCancellationRequested())
            Vessik::LogError(std::string("Unable to move to the episode: ") + exception.what(), LogChannel);
    }
    if (!lifetime.IsCancellationRequested())
        self->SetInteractable(true);
}

// Tries the ways to the episode in turn: existing access opens it, automatic unlocking with coins
// comes next, and the unlock popup is the last resort. Without access data it asks the user to
// retry.
Platform::Task<> AudioPlayerScreen::MoveToEpisode(AudioPlayerScreen* self, Platform::CancellationToken lifetime,
                                                  int toonId, int episodeId)
{
    // Paused before the access is asked for, so the old episode does not play on during the wait;
    // a clip that is not this screen's is left alone.
    if (self->_audioPlayer->IsPlaying() && self->OwnsPlayerClip())
        self->_audioPlayer->Pause();
    if (self->_toonsAccessManager == nullptr)
        co_return;
    std::shared_ptr<Protocol::ToonAccessData> access;
    try {
        access = co_await self->_toonsAccessManager->GetToonAccess(toonId, true, lifetime);
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    } catch (const std::exception&) {
        // A failed request is treated like missing access data and leads to the retry below; a
        // cancelled one has already ended the move.
        access = nullptr;
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (!access) {
        if (!co_await self->WaitForRetryAfterMissingAccess(lifetime))
            co_return;
        // After a retry the move starts over with the same ids and asks for the access anew.
        co_await MoveToEpisode(self, lifetime, toonId, episodeId);
        co_return;
    }
    if (self->_toonsAccessManager->HasEpisodeAccess(access.get(), episodeId)) {
        IScreenManager* screens = self->ScreenManager();
        if (screens != nullptr && self->_readPageScreenManager != nullptr)
            Protocol::ToonResourceExtensions::OpenScreenByContentType(
                toonId, episodeId, Protocol::ToonTypeSingle::Audio, *screens, *self->_readPageScreenManager, false);
        co_return;
    }
    if (self->_autoUnlockService != nullptr && self->_autoUnlockService->IsAutoUnlockEnabled(toonId)) {
        bool unlocked = false;
        // If the unlock is unavailable or fails, `unlocked` stays false and the flow goes on to
        // the popup.
        if (co_await self->_toonsAccessManager->IsUnlockAvailable(toonId, episodeId, Commerce::AccessType::Coins))
            unlocked = co_await self->_toonsAccessManager->UnlockEpisodeSilently(toonId, episodeId,
                                                                                 Commerce::AccessType::Coins);
        if (lifetime.IsCancellationRequested())
            co_return;
        if (unlocked) {
            // This clears _audioResource, so the loop below waits for the new episode's audio and
            // cannot pick up the version of the old one.
            self->SetEpisode(toonId, episodeId);
            const std::shared_ptr<Protocol::EpisodeResource> episode =
                co_await GetEpisodeResource(self, lifetime, toonId, episodeId);
            if (lifetime.IsCancellationRequested() || !episode)
                co_return;
            // The wait also ends when another episode has been chosen meanwhile; the check after
            // it then drops the event.
            while (!lifetime.IsCancellationRequested() && self->_episodeId == episodeId && !self->_audioResource)
                co_await Platform::NextFrame();
            if (lifetime.IsCancellationRequested() || self->_episodeId != episodeId)
                co_return;
            self->_autoUnlockService->SendAutoUnlockEpisodeEvent(
                *episode, self->_toonsAccessManager->GetEpisodeAccessData(*access, episodeId),
                self->_audioResource->version);
            co_return;
        }
    }
    const std::shared_ptr<Protocol::EpisodeResource> episode =
        co_await GetEpisodeResource(self, lifetime, toonId, episodeId);
    if (lifetime.IsCancellationRequested() || !episode)
        co_return;
    // Stays empty when the episode has a horizontal cover of its own. Otherwise it holds the
    // title's cover, or an empty string if the title has none either.
    std::optional<std::string> coverOverride;
    if (!Protocol::EpisodeResourceExtensions::HasCoverUrl(*episode, Protocol::CoverType::Horizontal)) {
        const Protocol::ValueList<Protocol::MediaResource> none;
        const auto& media = episode->toon ? episode->toon->media : none;
        coverOverride =
            Protocol::MediaResourceExtensions::GetCoverUrl(media, Protocol::CoverType::Horizontal, true).value_or("");
    }
    if (IScreenManager* screens = self->ScreenManager())
        if (auto* popup = screens->CreateScreen<Commerce::IUnlockStripPopup>())
            popup->Init(episode, access, false, coverOverride);
}

// Gives true once the user has asked for a reload, and false when the screen is gone or no error
// popup can be shown. There is no time limit: it polls once a frame.
Platform::Task<bool> AudioPlayerScreen::WaitForRetryAfterMissingAccess(Platform::CancellationToken lifetime)
{
    if (_networkErrorsScreenManager == nullptr)
        co_return false;
    _networkErrorsScreenManager->ShowRequestErrorPopup(MissingAccessStatus);
    bool retried = false;
    // Declared after `retried`, which its callback writes to, so it is destroyed before the flag.
    Platform::Subscription retry =
        _networkErrorsScreenManager->ReloadFailedRequests().Subscribe([&retried] { retried = true; });
    while (!retried && !lifetime.IsCancellationRequested())
        co_await Platform::NextFrame();
    co_return !lifetime.IsCancellationRequested();
}

// Looks in the loaded title first and asks the backend only if the episode is not there. Either
// way the title is meant to come along: attached to a copy here, or through the Toon include flag.
// Null stands for a failure, and the callers then stop.
Platform::Task<std::shared_ptr<Protocol::EpisodeResource>>
AudioPlayerScreen::GetEpisodeResource(AudioPlayerScreen* self, Platform::CancellationToken lifetime, int toonId,
                                      int episodeId)
{
    if (self->_toonResource && self->_toonResource->id == toonId && self->_toonResource->episodes)
        for (const auto& episode : *self->_toonResource->episodes)
            if (episode && episode->id == episodeId) {
                auto withToon = std::make_shared<Protocol::EpisodeResource>(*episode);
                withToon->toon = self->_toonResource;
                co_return withToon;
            }
    try {
        auto request = std::make_shared<Protocol::GetEpisodeByIdRequest>(toonId, episodeId);
        request->includeFlags =
            static_cast<Protocol::EpisodeIncludeFlags>(static_cast<int>(Protocol::EpisodeIncludeFlags::Media) |
                                                       static_cast<int>(Protocol::EpisodeIncludeFlags::Toon));
        const std::shared_ptr<Protocol::GetEpisodeByIdResponse> response =
            co_await request->SendAsync(*self->_client, lifetime);
        co_return response ? response->data : nullptr;
    } catch (const std::exception&) {
        co_return nullptr;
    }
}

// Without the access manager or the badge itself there is nothing to update, and the coroutine
// relies on both being present.
void AudioPlayerScreen::UpdatePassBadge()
{
    if (_toonsAccessManager == nullptr || _parts.passBadge == nullptr)
        return;
    UpdatePassBadgeAsync(this, _lifetime.Token()).Forget();
}

Platform::Task<> AudioPlayerScreen::UpdatePassBadgeAsync(AudioPlayerScreen* self, Platform::CancellationToken lifetime)
{
    std::shared_ptr<Protocol::ToonAccessData> access;
    try {
        access = co_await self->_toonsAccessManager->GetToonAccess(self->_toonId, true, lifetime);
    } catch (const std::exception&) {
        access = nullptr;
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (!access) {
        // A reload asked for by the user runs the whole update again; without one the badge stays
        // as it is.
        if (co_await self->WaitForRetryAfterMissingAccess(lifetime))
            co_await UpdatePassBadgeAsync(self, lifetime);
        co_return;
    }
    const Protocol::EpisodeAccessData* entry =
        self->_toonsAccessManager->GetEpisodeAccessData(*access, self->_episodeId);
    // Only an access that runs out gets the badge; an entry with an empty expiry leaves it hidden.
    const bool shown = entry != nullptr && !entry->accessExpiresAt.empty();
    self->_parts.passBadge->SetActive(shown);
    if (self->_parts.passBadgeText != nullptr) {
        const std::optional<DateTime> end = self->_toonsAccessManager->GetAccessExpiresAt(*access, self->_episodeId);
        // The label is set even without an expiry, with a default DateTime, so no end time of an
        // earlier episode is left in it.
        self->_parts.passBadgeText->SetEndTime(end.value_or(DateTime()));
    }
}

void AudioPlayerScreen::Update()
{
    // Sends at most once per interval, and only if a position was reported since the last send, so
    // a paused clip causes no traffic.
    if (_hasProgressToSend && RealTime() - _lastSentProgressTime > SendProgressUpdateInterval)
        SendCurrentProgress();
    // Adds up frame time whether or not the clip is playing; SendProgressUpdateEvent reports the
    // sum.
    if (const Platform::Loop* loop = Platform::Loop::Current())
        _timeSinceStartForAnalytics += static_cast<float>(loop->DeltaTime());
}

void AudioPlayerScreen::SendCurrentProgress()
{
    // An id of 0 means that no episode is set. The clip is tested as well, since OwnsPlayerClip is
    // also true for two null clips.
    if (_toonId == 0 || _episodeId == 0 || !_audioClip || !OwnsPlayerClip())
        return;
    // Flag and time are set before the request goes out, so a failed report is not repeated at
    // once but waits for the next position and interval.
    _hasProgressToSend = false;
    _lastSentProgressTime = RealTime();
    const float seconds =
        _audioPlayer->StoppedAtTheEnd() ? static_cast<float>(_audioClip->Length()) : _audioPlayer->PlaybackPosition();
    SendProgress(this, _lifetime.Token(), _toonId, _episodeId, seconds).Forget();
    if (_accountSpecificStorage != nullptr)
        StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(*_accountSpecificStorage, _toonId,
                                                                           _episodeId);
}

Platform::Task<> AudioPlayerScreen::SendProgress(AudioPlayerScreen* self, Platform::CancellationToken lifetime,
                                                 int toonId, int episodeId, float seconds)
{
    try {
        self->SendProgressUpdateEvent(episodeId, seconds);
        auto request = std::make_shared<Protocol::UpdateProgressRequestV2>(toonId, episodeId);
        // Whole seconds, rounded down: 83.9 is stored as 83, so listening resumes slightly early,
        // not late.
        request->currentPosition = static_cast<std::int32_t>(std::floor(seconds));
        request->showPopupOnFailure = false;
        Protocol::IGameClient& client = *self->_client;
        // Sent with an empty token instead of `lifetime`, so that closing the screen does not
        // cancel its last report. `lifetime` is tested afterwards, before `self` is used again.
        co_await request->SendAsync(client, Platform::CancellationToken());
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    } catch (const Network::NetworkException& exception) {
        // No popup and no retry: the next report carries a newer position anyway.
        Vessik::LogError("Unable to send the listening progress: status " + std::to_string(exception.statusCode) +
                             ", " + exception.what(),
                         LogChannel);
        co_return;
    } catch (const std::exception& exception) {
        Vessik::LogError(std::string("Unable to send the listening progress: ") + exception.what(), LogChannel);
        co_return;
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    // The cached progress is older than what was just sent, so the next reader has to fetch it
    // again.
    if (self->_readingProgressService != nullptr)
        self->_readingProgressService->InvalidateCache(toonId);
}

void AudioPlayerScreen::SendProgressUpdateEvent(int episodeId, float seconds)
{
    if (_progressAnalytics == nullptr || !_toonResource || !_toonResource->episodes || !_audioClip)
        return;
    std::shared_ptr<Protocol::EpisodeResource> episode;
    for (const auto& candidate : *_toonResource->episodes)
        if (candidate && candidate->id == episodeId)
            episode = candidate;
    if (!episode)
        return;
    // A copy carries the title: the title's own record pointing back to it would never be freed.
    Protocol::EpisodeResource withToon = *episode;
    withToon.toon = _toonResource;
    const auto length = static_cast<float>(_audioClip->Length());
    // 50 s of 200 s gives 0.25. A clip of length 0 gives 0 instead of a division by zero.
    const float progress = length > 0 ? std::clamp(seconds / length, 0.0f, 1.0f) : 0.0f;
    std::vector<Analytics::EventParameter> parameters;
    parameters.emplace_back(ProgressParameter, progress);
    parameters.emplace_back(ReadingTimeParameter, _timeSinceStartForAnalytics);
    const Protocol::EpisodeProgressData* stored = nullptr;
    // The completion date is added once per episode, when progress reaches the threshold and the
    // stored record says unfinished. If no record can be read the date is left out, and
    // _completeDateSent stays false for a later report.
    if (progress >= CompleteProgressThreshold && !_completeDateSent && _readingProgressService != nullptr &&
        _timeManager != nullptr && _readingProgressService->TryGetEpisodeReadingProgress(_toonId, episode, stored) &&
        stored != nullptr && !stored->isFinished) {
        parameters.emplace_back(CompleteDateParameter,
                                TimeFormatExtensions::FormatForAnalytics(_timeManager->UtcNow()));
        _completeDateSent = true;
    }
    _progressAnalytics->SendProgressUpdateEvent(withToon, parameters);
    if (_episodeCompletedAttribution != nullptr)
        _episodeCompletedAttribution->SendEpisodeCompletedAccumulatedEventIfRequired(episodeId, progress);
}

// Also used when the app loses focus and when the screen begins to hide. It pauses only this
// screen's clip.
void AudioPlayerScreen::OnBotOpened()
{
    if (OwnsPlayerClip() && _audioClip && _audioPlayer->IsPlaying())
        _audioPlayer->Pause();
}

void AudioPlayerScreen::OnApplicationFocus(bool hasFocus)
{
    // Only losing the focus acts; when it comes back the clip stays paused until the user starts
    // it.
    if (!hasFocus)
        OnBotOpened();
}

void AudioPlayerScreen::OnHideAnimationStart()
{
    OnBotOpened();
}

void AudioPlayerScreen::OnScreenFocusEnter()
{
    BaseScreen::OnScreenFocusEnter();
    // Entering the focus sends the event again. If the title is not loaded yet the coroutine
    // returns early, and OnToonResourceUpdated starts it once more.
    SendScreenOpenEvent(this, _lifetime.Token()).Forget();
}

void AudioPlayerScreen::ShowAllEpisodesPopup()
{
    if (_episodeId == 0 || !_toonResource || _toonsAccessManager == nullptr)
        return;
    ShowAllEpisodesPopupAsync(this, _lifetime.Token()).Forget();
}

Platform::Task<> AudioPlayerScreen::ShowAllEpisodesPopupAsync(AudioPlayerScreen* self,
                                                              Platform::CancellationToken lifetime)
{
    // Position reports call UpdateButtonsInteractable all the time; this flag keeps them from
    // turning the button on again while the drawer is being prepared.
    self->_episodesScreenLoadingInProgress = true;
    Orvane::Media::SetInteractable(self->_parts.episodesButton, false);
    std::shared_ptr<Protocol::ToonAccessData> access;
    try {
        access = co_await self->_toonsAccessManager->GetToonAccess(self->_toonId, true, lifetime);
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    } catch (const std::exception&) {
        access = nullptr;
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    IScreenManager* screens = self->ScreenManager();
    if (!access) {
        if (self->_networkErrorsScreenManager != nullptr)
            self->_networkErrorsScreenManager->ShowRequestErrorPopup(MissingAccessStatus);
    } else if (screens != nullptr && self->_toonResource) {
        if (auto* drawer = screens->CreateScreen<Series::AllEpisodesAudioBottomDrawerScreen>()) {
            // Stands in when there is no progress service or it has no data, so the drawer still
            // gets a list, an empty one.
            const std::vector<Protocol::EpisodeProgressData> none;
            const std::vector<Protocol::EpisodeProgressData>* progress =
                self->_readingProgressService != nullptr
                    ? self->_readingProgressService->GetEpisodeProgressDataItems(self->_toonId, nullptr)
                    : nullptr;
            drawer->Setup(self->_toonResource, progress != nullptr ? *progress : none, access, self);
            const std::shared_ptr<Protocol::EpisodeResource> current = self->CurrentEpisode();
            const int total = self->_toonResource->episodesCount;
            // An episode that the title does not list is shown as number 0.
            drawer->SetupEpisodeNumber(current ? current->number : 0, total);
            drawer->RequestRefreshReadingProgress();
        }
    }
    // Cleared before the buttons are updated, because the episodes button is enabled only when the
    // flag is off.
    self->_episodesScreenLoadingInProgress = false;
    self->UpdateButtonsInteractable();
}

void AudioPlayerScreen::OnLanguageSelected(const std::string& code)
{
    if (_parts.overlayMenu != nullptr)
        _parts.overlayMenu->Hide(true);
    // Without the popup or the localization manager the language cannot be changed, so the
    // selector goes back to the current one.
    if (_universalPopupHelper == nullptr || _localizationManager == nullptr) {
        ShowCurrentLanguage();
        return;
    }
    // The popup may outlive this screen: its buttons reach the screen only while it exists.
    Localization::ILocalizationManager* localization = _localizationManager;
    const Platform::WeakRef<AudioPlayerScreen> self = WeakAs<AudioPlayerScreen>();
    // Both answers end in ShowCurrentLanguage: after a confirmation it shows the new language,
    // after a refusal it undoes the selection. The language is set through the captured pointer,
    // so a confirmation counts even when the screen is gone.
    _universalPopupHelper->ShowChangeLanguageWarning(
        [localization, self, code] {
            localization->SetLanguage(code);
            if (AudioPlayerScreen* screen = self.Get())
                screen->ShowCurrentLanguage();
        },
        [self] {
            if (AudioPlayerScreen* screen = self.Get())
                screen->ShowCurrentLanguage();
        });
}

void AudioPlayerScreen::ShowCurrentLanguage()
{
    // Set without notifying, so that merely showing the language does not come back as a selection
    // and open the popup again.
    if (_parts.languageValuesProvider != nullptr && _localizationManager != nullptr)
        _parts.languageValuesProvider->SetSelectedLanguageWithoutNotify(_localizationManager->CurrentLanguageCode());
}

void AudioPlayerScreen::ClosedByScreenManager(bool hideInstantly)
{
    // Before the base class closes the screen, while the clip and the ids needed for the report
    // are still there.
    SendCurrentProgress();
    BaseScreen::ClosedByScreenManager(hideInstantly);
}

// Ends the running load as well as the loaded clip, and can be called with neither. The player is
// emptied only if it holds this screen's clip, so another owner's playback goes on.
void AudioPlayerScreen::DestroyClip()
{
    if (_audioClipLoadingTokenSource) {
        _audioClipLoadingTokenSource->CancelAndDispose();
        _audioClipLoadingTokenSource.reset();
    }
    if (_audioClip) {
        if (OwnsPlayerClip()) {
            // Paused before the clip is taken away: the playing event is raised while
            // OwnsPlayerClip still holds, so the icon changes too.
            _audioPlayer->Pause();
            _audioPlayer->SetClip(nullptr);
        }
        _audioClip.reset();
    }
    // With the url forgotten, the same audio can be loaded again; OnAudioUpdated would otherwise
    // take it for already loaded.
    _audioClipUrl.clear();
    if (_parts.loadingIndicatorMask != nullptr)
        _parts.loadingIndicatorMask->SetFillAmount(0);
}

} // namespace Orvane::Media
