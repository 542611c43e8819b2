/*
 * Keeps the state of a video viewing and carries it between the backend, the account's storage and
 * the player. CacheToonVideos opens a viewing and builds the playlist; OnVideoChanged then makes
 * one element current, SetCurrentPlayer says which player shows it, and the Apply methods put the
 * stored choices on that player. Two tokens bound the work: RequestCancel ends the viewing's,
 * while Dispose ends the lifetime one. A coroutine that resumes after a wait looks at the lifetime
 * token before it uses members, because the object may be gone by then.
 */
#include "src/media/video/VideoScreenManager.h"

#include <algorithm>
#include <map>
#include <span>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/media/IMediaPlayer.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/PaginationRequestExtensions.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/requests/catalogue/GetVideoRequest.h"
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/time/TimeFormatExtensions.h"
#include "src/core/util/IndexedFormat.h"
#include "src/core/util/StringExtensions.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"
#include "src/engagement/IProgressUpdateAnalytics.h"
#include "src/media/IVideoScreen.h"
#include "src/media/video/VideoTrackLanguages.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/series/IToonReadingProgressHandler.h"

namespace Orvane::Media {

namespace {

using Logging::Vessik;

constexpr std::string_view VideoProgressParameter = "progress";
constexpr std::string_view VideoReadingTimeParameter = "reading_time_sec";
constexpr std::string_view VideoCompleteDateParameter = "complete_date";
// The show with its media, its episodes and the next show with its media.
constexpr auto VideoToonIncludeFlags = static_cast<Protocol::ToonIncludeFlags>(201);
// The HTTP status for "payment required". Here it means a locked episode, so it is kept out of the
// error log.
constexpr int VideoPaymentRequiredStatus = 402;

// Unset, empty and blank texts all count as "not picked".
bool IsBlankText(const std::optional<std::string>& text)
{
    return StringExtensions::IsNullOrEmptyOrWhiteSpace(text);
}

void LogModelError(const std::string& message)
{
    Vessik::LogError(message, VideoScreenManager::LogChannel);
}

} // namespace

// The progress analytics and the completion attribution may be null; SendProgressUpdateEvent
// checks both before use.
VideoScreenManager::VideoScreenManager(Dependencies dependencies)
    : _screenManager(dependencies.screenManager), _client(dependencies.client), _timeManager(dependencies.timeManager),
      _progressAnalytics(dependencies.progressAnalytics), _completedAttribution(dependencies.completedAttribution),
      _readingProgressService(dependencies.readingProgressService), _storage(dependencies.storage),
      _gameBalance(dependencies.gameBalance), _toonAccessManager(dependencies.toonAccessManager),
      _localizationManager(dependencies.localizationManager), _subscriptionManager(dependencies.subscriptionManager)
{
    _accessUpdated = _toonAccessManager.OnToonAccessDataUpdated().Subscribe(
        [this](int toonId, std::shared_ptr<Protocol::ToonAccessData> data) {
            // Updates for other shows arrive here as well and must not replace the current show's
            // data.
            if (_currentToon && _currentToon->id == toonId)
                _toonAccessData = std::move(data);
        });
    _languageChanged = _localizationManager.OnLanguageChanged().Subscribe(
        [this](const std::string& languageCode) { OnLanguageChanged(languageCode); });
    // Called for its effect: the record gets its audio language now, before anything is played.
    UserSettings();
    // May hold nothing, in which case InitialSetupPlayer keeps the player's default buffer sizes.
    _playerDefaultSettings =
        _gameBalance.GetConfig<VideoPlayerDefaultSettings>(FirebaseNames::VideoPlayerDefaultSettings);
    _subscriptionsChanged = _subscriptionManager.OnSubscriptionsChanged().Subscribe([this] {
        if (!_currentToon)
            return;
        // The answer comes back through the access manager's update event.
        _toonAccessManager.GetToonAccess(_currentToon->id, false, Platform::CancellationToken::None()).Forget();
    });
}

VideoScreenManager::~VideoScreenManager()
{
    Dispose();
}

// The subscriptions go first so that no handler starts new work, then the lifetime token stops the
// coroutines still waiting. The destructor calls this too, so each step has to bear being run
// twice.
void VideoScreenManager::Dispose()
{
    _accessUpdated.Reset();
    _languageChanged.Reset();
    _subscriptionsChanged.Reset();
    _lifetime.Cancel();
}

// Asks the storage at every call instead of keeping the record, because another account brings
// another record. The pointer in _userSettings serves just to notice that change.
VideoPlayerUserSettingsData& VideoScreenManager::UserSettings()
{
    StorageSystem::StorageResult<VideoPlayerUserSettingsData> stored = _storage.GetOrNew<VideoPlayerUserSettingsData>();
    // When the storage cannot deliver a record, the choices live in this object's own spare one,
    // so callers get a usable reference either way.
    VideoPlayerUserSettingsData* record = stored ? stored.Record() : &_unreadableSettings;
    if (record != _userSettings) {
        // Each account's record follows the app language until its viewer picks an audio language.
        _userSettings = record;
        // Runs when a different record turns up, not at every call: an audio language cleared
        // later stays cleared while the record is the same.
        if (!record->audioTrackLanguage)
            record->audioTrackLanguage = VideoTrackLanguages::Lower(_localizationManager.CurrentLanguageCode());
    }
    return *record;
}

// Null is a valid argument and means that no player is shown. Setting the same player again raises
// no event, so the providers keep their option lists.
void VideoScreenManager::SetCurrentPlayer(Platform::IMediaPlayer* player)
{
    if (player == _currentPlayer)
        return;
    // Stored before the event, so that a handler calling CurrentPlayer gets the new one.
    _currentPlayer = player;
    _onVideoPlayerChanged.Invoke();
}

std::shared_ptr<Protocol::EpisodeResource> VideoScreenManager::CurrentEpisode() const
{
    return _currentPlaylistElement ? _currentPlaylistElement->episodeResource : nullptr;
}

// 0 stands for "no current episode".
int VideoScreenManager::CurrentEpisodeId() const
{
    const std::shared_ptr<Protocol::EpisodeResource> episode = CurrentEpisode();
    return episode ? episode->id : 0;
}

void VideoScreenManager::SetCurrentToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    // Compares objects, not ids: the same show loaded afresh counts as a change and raises the
    // event.
    if (toon == _currentToon)
        return;
    _currentToon = std::move(toon);
    _onCurrentToonChanged.Invoke(_currentToon);
}

float VideoScreenManager::PlaybackSpeedUserSetting() const
{
    // -1 marks a speed that was not picked and reads as normal speed; a picked 1.5 comes back as
    // 1.5.
    return _playbackSpeedUserSetting == -1.0f ? 1.0f : _playbackSpeedUserSetting;
}

// This and the accessors below go through UserSettings, so they reach the record that is valid at
// the time of the call. The setters change it in memory; OnVideoScreenClosed is where the storage
// is told to save.
std::optional<std::string> VideoScreenManager::DefaultSubtitlesLanguage()
{
    return UserSettings().textTrackLanguage;
}
void VideoScreenManager::SetDefaultSubtitlesLanguage(std::optional<std::string> value)
{
    UserSettings().textTrackLanguage = std::move(value);
}
int VideoScreenManager::DefaultQualitySettings()
{
    return UserSettings().videoWidth;
}
void VideoScreenManager::SetDefaultQualitySettings(int value)
{
    UserSettings().videoWidth = value;
}
std::optional<std::string> VideoScreenManager::DefaultAudioLanguage()
{
    return UserSettings().audioTrackLanguage;
}
void VideoScreenManager::SetDefaultAudioLanguage(std::optional<std::string> value)
{
    UserSettings().audioTrackLanguage = std::move(value);
}
std::optional<std::string> VideoScreenManager::UserSelectedTextTrackLanguage()
{
    return UserSettings().userSelectedTextTrackLanguage;
}
void VideoScreenManager::SetUserSelectedTextTrackLanguage(std::optional<std::string> value)
{
    UserSettings().userSelectedTextTrackLanguage = std::move(value);
}
std::optional<std::string> VideoScreenManager::UserSelectedAudioLanguageSelected()
{
    return UserSettings().userSelectedAudioLanguageSelected;
}
void VideoScreenManager::SetUserSelectedAudioLanguageSelected(std::optional<std::string> value)
{
    UserSettings().userSelectedAudioLanguageSelected = std::move(value);
}

// Gives null when the caller cancelled in the meantime or the answer is empty. Other failures are
// logged and passed on, so the caller has to handle both.
Platform::Task<std::shared_ptr<Protocol::ToonResource>>
VideoScreenManager::GetToonById(int toonId, Platform::CancellationToken token)
{
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(toonId);
    request->showPopupOnFailure = true;
    request->includeFlags = VideoToonIncludeFlags;
    try {
        Platform::Task<std::shared_ptr<Protocol::GetToonByIdResponse>> sending = request->SendAsync(_client, token);
        std::shared_ptr<Protocol::GetToonByIdResponse> response = co_await sending;
        if (token.IsCancellationRequested())
            co_return nullptr;
        co_return response ? response->data : nullptr;
    } catch (const Platform::OperationCanceledException&) {
        throw;
    } catch (const std::exception& exception) {
        LogModelError(FormatIndexed("Unable to get toonResource by id{0} Reason: <{1}>",
                                    {std::to_string(toonId), exception.what()}));
        throw;
    }
}

// Opens a viewing: sets the show, asks for its access data, loads the list of episodes and builds
// the playlist, with a video description for the current episode at most. False means cancelled, a
// failed or empty list, or no usable episode. A null show throws, and so do failures of the access
// request or of the description that are not cancellations.
Platform::Task<bool> VideoScreenManager::CacheToonVideos(std::shared_ptr<Protocol::ToonResource> toonResource,
                                                         int currentEpisodeId, Platform::CancellationToken token)
{
    if (!toonResource)
        throw std::invalid_argument("CacheToonVideos needs a show");
    // A copy held by the coroutine, which can still be read after the object is destroyed.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    // A new viewing; whatever ran under the previous one keeps its own token.
    _cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
    const int toonId = toonResource->id;
    // Set before SetCurrentToon raises its event, so that handlers already find the matching id.
    _currentToonId = toonId;
    SetCurrentToon(toonResource);
    // Fills the progress cache that the completion date reads later; nobody waits for it.
    _readingProgressService.GetReadingProgressAsync(toonId).Forget();

    try {
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> access =
            _toonAccessManager.GetToonAccess(toonId, false, token);
        std::shared_ptr<Protocol::ToonAccessData> accessData = co_await access;
        // Must come before the assignment below, which writes to a member.
        if (lifetime.IsCancellationRequested())
            co_return false;
        _toonAccessData = std::move(accessData);
    } catch (const Platform::OperationCanceledException&) {
        co_return false;
    }
    // Checked after the access data is stored: a caller who cancelled still leaves the fresh data
    // behind.
    if (token.IsCancellationRequested())
        co_return false;

    std::vector<std::shared_ptr<Protocol::EpisodeResource>> episodes;
    try {
        auto request = std::make_shared<Protocol::ListPublishedEpisodesRequest>(toonId);
        request->includeFlags = Protocol::EpisodeIncludeFlags::Media;
        request->showPopupOnFailure = true;
        Platform::Task<std::vector<std::shared_ptr<Protocol::EpisodeResource>>> loading =
            Protocol::PaginationRequestExtensions::LoadAllPagesAsync<Protocol::ListPublishedEpisodesResponse,
                                                                     Protocol::EpisodeResource>(request, _client);
        episodes = co_await loading;
    } catch (const std::exception& exception) {
        // With the object gone the failure concerns nobody, so it is not logged.
        if (lifetime.IsCancellationRequested())
            co_return false;
        LogModelError(FormatIndexed("Get video toons request is failed! Reason: {0}", {exception.what()}));
        co_return false;
    }
    // The page loader is given no token, so a cancellation during the loading is noticed here,
    // once the pages are in.
    if (lifetime.IsCancellationRequested() || token.IsCancellationRequested())
        co_return false;
    if (episodes.empty()) {
        LogModelError(FormatIndexed("Toon {0} doesn't have any video episode", {std::to_string(toonId)}));
        co_return false;
    }

    // Replaces the previous playlist with an empty one, and does so only after the new episodes
    // have arrived.
    _toonPlaylist.emplace();
    for (std::shared_ptr<Protocol::EpisodeResource>& episode : episodes) {
        if (!episode)
            continue;
        // The list answer is tied back to the show, so that code holding an episode can reach it.
        episode->toon = toonResource;
        std::shared_ptr<Protocol::VideoResource> video;
        // A locked episode's description is refused; the screen opens its unlock popup instead.
        const bool known = _toonAccessData != nullptr;
        // With no access data the request is tried anyway and the backend decides. With data that
        // denies access, the element goes in without a description. Episodes other than the
        // current one get theirs later, on demand.
        if (episode->id == currentEpisodeId &&
            (!known || _toonAccessManager.HasEpisodeAccess(_toonAccessData.get(), episode->id))) {
            Platform::Task<std::shared_ptr<Protocol::VideoResource>> loading =
                LoadVideoResource(toonId, episode->id, token);
            video = co_await loading;
            if (lifetime.IsCancellationRequested())
                co_return false;
        }
        // OnVideoScreenClosed may have dropped the playlist during the wait above; a new one then
        // holds the elements from this one on.
        if (!_toonPlaylist)
            _toonPlaylist.emplace();
        _toonPlaylist->push_back(std::make_shared<PlaylistElement>(episode, std::move(video)));
        // What was added so far stays in the playlist, although the caller gets false.
        if (token.IsCancellationRequested())
            co_return false;
    }
    // Empty when the list consisted of null episodes alone.
    co_return !_toonPlaylist->empty();
}

Platform::Task<> VideoScreenManager::CloseVideoScreenAsync()
{
    IVideoScreen* screen = _screenManager.FindScreen<IVideoScreen>();
    if (!screen)
        co_return;
    // The wait is set up before the closing starts, so a screen that closes at once is not missed.
    Platform::Task<bool> closed = screen->ClosedAsync();
    screen->CloseScreen();
    co_await closed;
}

// Fetches one episode's description. Null means an empty answer, a cancellation or a locked
// episode, for which the video screen is closed first; other failures are logged and thrown.
Platform::Task<std::shared_ptr<Protocol::VideoResource>>
VideoScreenManager::LoadVideoResource(int toon, int episode, Platform::CancellationToken token)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    // Carries the failure out of the catch block, since C++ forbids co_await inside a handler and
    // the locked case has to wait for the screen to close.
    std::exception_ptr failure;
    try {
        // Suppose episode 102 is asked for while 101 is loading: 102 waits, ignores the answer for
        // 101 and sends its own request. If 101 fails, that failure is handled as this call's own
        // and no request goes out for 102.
        if (_loadTask && !_loadTask->IsCompleted()) {
            // One description request at a time: its answer is not ours, its failure is.
            Platform::Task<std::shared_ptr<Protocol::GetVideoResponse>> previous = *_loadTask;
            try {
                co_await previous;
            } catch (const Platform::OperationCanceledException&) {
                // A cancelled viewing is no failure of this one.
            }
            // The code below uses members again, so the object has to be alive.
            if (lifetime.IsCancellationRequested())
                co_return nullptr;
        }
        auto request = std::make_shared<Protocol::GetVideoRequest>(toon, episode);
        request->showPopupOnFailure = true;
        Platform::Task<std::shared_ptr<Protocol::GetVideoResponse>> sending = request->SendAsync(_client, token);
        // Stored before the wait, so that a call arriving meanwhile finds the request still
        // running.
        _loadTask = sending;
        std::shared_ptr<Protocol::GetVideoResponse> response = co_await sending;
        if (token.IsCancellationRequested())
            co_return nullptr;
        co_return response ? response->data : nullptr;
    } catch (...) {
        failure = std::current_exception();
    }
    // Needed before the sorting below, which may go on to close the screen through a member.
    if (lifetime.IsCancellationRequested())
        co_return nullptr;
    bool paymentRequired = false;
    try {
        // Thrown once more just to sort it by type. The network handler has to come first, because
        // the general one would log a locked episode as an error.
        std::rethrow_exception(failure);
    } catch (const Network::NetworkException& exception) {
        if (exception.statusCode != VideoPaymentRequiredStatus) {
            LogModelError(FormatIndexed("Get video resource request is failed! Reason: {0}", {exception.what()}));
            throw;
        }
        // Only noted here; the closing waits and so must happen outside the handler.
        paymentRequired = true;
    } catch (const Platform::OperationCanceledException&) {
        // A cancellation the caller asked for ends in null. One from elsewhere is passed on, as
        // the caller does not expect it.
        if (!token.IsCancellationRequested())
            throw;
    } catch (const std::exception& exception) {
        LogModelError(FormatIndexed("Get video resource request is failed! Reason: {0}", {exception.what()}));
        throw;
    }
    if (paymentRequired) {
        Platform::Task<> closing = CloseVideoScreenAsync();
        co_await closing;
    }
    co_return nullptr;
}

// Throws when no viewing is open, which is the case before CacheToonVideos and after
// RequestCancel. In a coroutine the caller meets that exception on awaiting the task.
Platform::CancellationToken VideoScreenManager::ViewingToken() const
{
    if (!_cancellationTokenSource)
        throw std::logic_error("No viewing is open");
    return _cancellationTokenSource->Token();
}

bool VideoScreenManager::IsViewingOpen() const
{
    return _cancellationTokenSource && !_cancellationTokenSource->IsCancellationRequested();
}

// Loads the description for a playlist position and stores it in the element. False covers a bad
// index, a cancellation and a null answer, and in these cases the element keeps what it had.
Platform::Task<bool> VideoScreenManager::LoadVideoResource(int playlistIndex)
{
    const Platform::CancellationToken token = ViewingToken();
    const Platform::CancellationToken lifetime = _lifetime.Token();
    if (!IsPlaylistElementExistAt(playlistIndex))
        co_return false;
    // Shares ownership, so the element survives if the playlist is dropped during the wait.
    const std::shared_ptr<PlaylistElement> element = (*_toonPlaylist)[static_cast<std::size_t>(playlistIndex)];
    if (!element->episodeResource)
        co_return false;
    try {
        Platform::Task<std::shared_ptr<Protocol::VideoResource>> loading =
            LoadVideoResource(_currentToonId, element->episodeResource->id, token);
        std::shared_ptr<Protocol::VideoResource> video = co_await loading;
        if (lifetime.IsCancellationRequested() || token.IsCancellationRequested())
            co_return false;
        if (!video)
            co_return false;
        element->videoResource = std::move(video);
        co_return true;
    } catch (const std::exception& exception) {
        // The inner load has logged a failed request already; this line adds that it was asked for
        // by position.
        LogModelError(FormatIndexed("Load video resource by playlistIndex failed! Reason: {0}", {exception.what()}));
        throw;
    }
}

// Looks the episode up by id, so another object for the same episode will do. A description
// already in the element is returned without a request. Null means that the episode is not in the
// playlist or that its load brought nothing.
Platform::Task<std::shared_ptr<Protocol::VideoResource>>
VideoScreenManager::GetOrLoadVideoResourceForEpisode(std::shared_ptr<Protocol::EpisodeResource> episode)
{
    int index = 0;
    if (!episode || !FindPlaylistIndexForEpisode(*episode, index)) {
        LogModelError(FormatIndexed("Unable to find playlist element for episode, episode id = {0}",
                                    {std::to_string(episode ? episode->id : 0)}));
        co_return nullptr;
    }
    const std::shared_ptr<PlaylistElement> element = (*_toonPlaylist)[static_cast<std::size_t>(index)];
    if (!element->videoResource) {
        const Platform::CancellationToken lifetime = _lifetime.Token();
        Platform::Task<bool> loading = LoadVideoResource(index);
        co_await loading;
        if (lifetime.IsCancellationRequested())
            co_return nullptr;
    }
    co_return element->videoResource;
}

// Answers 0 when nothing is current, the episode is locked, the load was cancelled or the
// description has no position. A failed load throws.
Platform::Task<int> VideoScreenManager::GetCurrentVideoProgress(Platform::CancellationToken token)
{
    if (!_currentPlaylistElement || !HasEpisodeAccess(_currentIndex))
        co_return 0;
    // Held across the wait, so the answer belongs to the episode asked about even if another
    // becomes current meanwhile.
    const std::shared_ptr<PlaylistElement> element = _currentPlaylistElement;
    if (!element->videoResource && element->episodeResource) {
        const Platform::CancellationToken lifetime = _lifetime.Token();
        Platform::Task<std::shared_ptr<Protocol::VideoResource>> loading =
            LoadVideoResource(_currentToonId, element->episodeResource->id, token);
        std::shared_ptr<Protocol::VideoResource> video = co_await loading;
        if (lifetime.IsCancellationRequested() || token.IsCancellationRequested())
            co_return 0;
        // Kept in the element, so the next call needs no request.
        element->videoResource = std::move(video);
    }
    if (!element->videoResource || !element->videoResource->currentPosition)
        co_return 0;
    co_return *element->videoResource->currentPosition;
}

// Works out the playable stretch of the current video. A range from 10 to 70 with duration 0 gives
// start 10 and length 60. Without ranges, a duration of 90 gives start 0 and length 90. A result
// has a length above zero, so callers may divide by it.
std::optional<VideoScreenManager::Timeline> VideoScreenManager::CurrentTimeline() const
{
    Platform::IMediaInfo* info = _currentPlayer ? _currentPlayer->Info() : nullptr;
    if (!info)
        return std::nullopt;
    const std::span<const Platform::TimeRange> seekable = info->SeekableRanges();
    if (!seekable.empty()) {
        const double start = seekable.front().start;
        // The end is the later of the two, as the last range may stop short of the duration: 70
        // and 100 give 100.
        const double end = std::max(seekable.back().end, info->Duration());
        if (end > start)
            return Timeline{start, end - start};
    }
    if (info->Duration() > 0.0)
        return Timeline{0.0, info->Duration()};
    return std::nullopt;
}

// Starts sending the position and returns without waiting. A position beyond the timeline is cut
// to whole seconds of its length: 95 on a length of 90.5 becomes 90.
void VideoScreenManager::SetCurrentVideoProgress(int progress, float timeSinceStartReadingSeconds)
{
    // Nothing to save; checked first, so that it ends quietly even without a current episode.
    if (progress == 0)
        return;
    if (!_currentPlaylistElement) {
        LogModelError("Saving current video progress error video resource is null ");
        return;
    }
    // Without a known timeline the position goes as given.
    if (const std::optional<Timeline> timeline = CurrentTimeline(); timeline && timeline->length < progress)
        progress = static_cast<int>(timeline->length);
    // The ids go in as values, so a change of episode during the request does not alter what is
    // sent.
    SendProgressAsync(this, _lifetime.Token(), _currentToonId, CurrentEpisodeId(), progress,
                      timeSinceStartReadingSeconds)
        .Forget();
}

// Reports the progress to analytics and the backend. Once the backend has accepted it, drops the
// cached progress, saves the last watched episode and refreshes the top screen. Nobody awaits the
// task, so exceptions are dealt with here.
Platform::Task<> VideoScreenManager::SendProgressAsync(VideoScreenManager* self, Platform::CancellationToken lifetime,
                                                       int toonId, int episodeId, int progress,
                                                       float timeSinceStartReadingSeconds)
{
    try {
        auto request = std::make_shared<Protocol::UpdateProgressRequestV2>(toonId, episodeId);
        request->currentPosition = progress;
        // This runs in the background during playback, so a failure shows no popup.
        request->showPopupOnFailure = false;
        // Reported before the request goes out, so the event is sent even when the request fails.
        if (const std::shared_ptr<Protocol::EpisodeResource> episode = self->CurrentEpisode())
            self->SendProgressUpdateEvent(*episode, timeSinceStartReadingSeconds);
        // Bound to the lifetime token, not the viewing's: closing the viewing must not cancel the
        // last save.
        Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending = request->SendAsync(self->_client, lifetime);
        co_await sending;
    } catch (const Network::NetworkException& exception) {
        // An episode that is locked is an expected refusal and stays unlogged.
        if (exception.statusCode != VideoPaymentRequiredStatus)
            LogModelError(std::string("Update progress exception, message = ") + exception.what());
        co_return;
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& exception) {
        LogModelError(std::string("Update progress exception, message = ") + exception.what());
        co_return;
    }
    // From here on self is used again and must still exist.
    if (lifetime.IsCancellationRequested())
        co_return;
    // The cached progress is older than what was just accepted, so it has to be fetched again.
    self->_readingProgressService.InvalidateCache(toonId);
    // Within the show the episode current now is the one last watched; once another show is
    // current, that show's episode must not land under this show's id.
    const int lastWatched =
        self->_currentToonId == toonId && self->_currentPlaylistElement ? self->CurrentEpisodeId() : episodeId;
    // Progress of show 21, episode 101, is sent and the viewer moves on to 102 before the answer:
    // 102 is saved for show 21. Had the viewer moved to another show, 101 would be saved.
    StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(self->_storage, toonId, lastWatched);
    // Screens that show no reading progress do not implement the handler, and the cast gives null
    // for them.
    if (auto* handler = dynamic_cast<Series::IToonReadingProgressHandler*>(self->_screenManager.GetTopScreen()))
        handler->RequestRefreshReadingProgress();
}

void VideoScreenManager::SendProgressUpdateEvent(const Protocol::EpisodeResource& episode,
                                                 float timeSinceStartReadingSeconds)
{
    float fraction = 0.0f;
    // A timeline exists only if the player and its info do, which is why both are used below
    // without a check. With none, the fraction stays 0.
    if (const std::optional<Timeline> timeline = CurrentTimeline()) {
        const auto length = static_cast<float>(timeline->length);
        const float current = std::clamp(static_cast<float>(_currentPlayer->Info()->CurrentTime()), 0.0f, length);
        fraction = (current - static_cast<float>(timeline->start)) / length;
    }
    std::vector<Analytics::EventParameter> parameters;
    parameters.reserve(3);
    parameters.emplace_back(VideoProgressParameter, fraction);
    parameters.emplace_back(VideoReadingTimeParameter, timeSinceStartReadingSeconds);
    // The completion date goes out at most once for a current episode, and just while the viewing
    // is open. The flag is cleared when OnVideoChanged selects an episode.
    if (IsViewingOpen() && fraction >= CompleteProgressThreshold && !_completeDateSent) {
        const Reader::ToonReadingProgressService::EpisodeProgressList uncached;
        // The local list is passed as the default answer; getting its own address back means that
        // nothing is cached for this show.
        if (_readingProgressService.GetEpisodeProgressDataItems(_currentToonId, &uncached) == &uncached) {
            // Not at hand: a later event may carry the date.
            _readingProgressService.GetReadingProgressAsync(_currentToonId).Forget();
        } else {
            const Protocol::EpisodeProgressData* stored =
                _readingProgressService.GetEpisodeReadingData(_currentToonId, CurrentEpisode());
            // An episode that is already finished gets no second date. The flag is set only when
            // the date really goes out, so later events can try again.
            if (stored && !stored->isFinished) {
                parameters.emplace_back(VideoCompleteDateParameter,
                                        TimeFormatExtensions::FormatForAnalytics(_timeManager.UtcNow()));
                _completeDateSent = true;
            }
        }
    }
    if (_progressAnalytics)
        _progressAnalytics->SendProgressUpdateEvent(episode, parameters);
    // Gets the fraction at each event, also below the completion threshold.
    if (_completedAttribution)
        _completedAttribution->SendEpisodeCompletedAccumulatedEventIfRequired(episode.id, fraction);
}

// Makes the element at the index current; an index outside the playlist changes nothing. Choosing
// the current index again drops its description as well, so it has to be loaded anew.
void VideoScreenManager::OnVideoChanged(int index)
{
    if (!IsEpisodeExists(index))
        return;
    // Fetched again when it becomes current again: its stream addresses may have expired.
    if (_currentPlaylistElement)
        _currentPlaylistElement->videoResource = nullptr;
    _currentPlaylistElement = (*_toonPlaylist)[static_cast<std::size_t>(index)];
    _completeDateSent = false;
    _currentIndex = index;
    // Raised last, so that handlers see the new element and index together.
    _onVideoHasChanged.Invoke();
}

bool VideoScreenManager::HasEpisodeAccess(int index) const
{
    const std::shared_ptr<Protocol::EpisodeResource> episode = GetEpisodeByIndex(index);
    return episode && _toonAccessManager.HasEpisodeAccess(_toonAccessData.get(), episode->id);
}

bool VideoScreenManager::IsEpisodeExists(int index) const
{
    // The check for negative values matters: at the first episode, HasPreviousEpisode asks for
    // index -1, which would turn into a huge number as std::size_t.
    return _toonPlaylist && index >= 0 && index < static_cast<int>(_toonPlaylist->size());
}

bool VideoScreenManager::IsPlaylistElementExistAt(int index) const
{
    return IsEpisodeExists(index) && (*_toonPlaylist)[static_cast<std::size_t>(index)] != nullptr;
}

std::shared_ptr<Protocol::EpisodeResource> VideoScreenManager::GetEpisodeByIndex(int index) const
{
    if (!IsPlaylistElementExistAt(index))
        return nullptr;
    return (*_toonPlaylist)[static_cast<std::size_t>(index)]->episodeResource;
}

// The number is -1 when there is no next episode, so the return value decides. HasPreviousEpisode
// works the same way.
bool VideoScreenManager::HasNextEpisode(int& nextEpisodeNumber) const
{
    const std::shared_ptr<Protocol::EpisodeResource> next = GetEpisodeByIndex(_currentIndex + 1);
    nextEpisodeNumber = next ? next->number : -1;
    return next != nullptr;
}

bool VideoScreenManager::HasPreviousEpisode(int& previousEpisodeNumber) const
{
    const std::shared_ptr<Protocol::EpisodeResource> previous = GetEpisodeByIndex(_currentIndex - 1);
    previousEpisodeNumber = previous ? previous->number : -1;
    return previous != nullptr;
}

bool VideoScreenManager::TryGetNextEpisode(std::shared_ptr<Protocol::EpisodeResource>& episodeResource) const
{
    episodeResource = GetEpisodeByIndex(_currentIndex + 1);
    return episodeResource != nullptr;
}

// The index is 0 when nothing is found, which is also a valid position, so callers must look at
// the result first.
bool VideoScreenManager::FindPlaylistIndexForEpisode(const Protocol::EpisodeResource& episode, int& index) const
{
    index = 0;
    if (!_toonPlaylist)
        return false;
    for (std::size_t i = 0; i < _toonPlaylist->size(); ++i) {
        const std::shared_ptr<PlaylistElement>& element = (*_toonPlaylist)[i];
        if (element && element->episodeResource && element->episodeResource->id == episode.id) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void VideoScreenManager::ShowUnlockPopup(int index, std::function<void()> onPopupClosedAction)
{
    auto* popup = _screenManager.CreateScreen<Commerce::IUnlockStripPopup>();
    if (!popup)
        return;
    // An index outside the playlist passes a null episode on to the popup.
    popup->Init(GetEpisodeByIndex(index), _toonAccessData, false, std::nullopt);
    if (!onPopupClosedAction)
        return;
    // The close event belongs to BaseScreen, which the popup interface is cast to here. If no
    // popup is created or the cast fails, the action does not run.
    if (auto* screen = dynamic_cast<BaseScreen*>(popup))
        screen->OnClose().Add(std::move(onPopupClosedAction));
}

// Needs an open viewing, because ViewingToken throws without one. The answer is stored here
// directly, so it is in place once the task is done.
Platform::Task<> VideoScreenManager::ForceUpdateToonAccess()
{
    const Platform::CancellationToken token = ViewingToken();
    const Platform::CancellationToken lifetime = _lifetime.Token();
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> access =
        _toonAccessManager.GetToonAccess(_currentToonId, true, token);
    std::shared_ptr<Protocol::ToonAccessData> data = co_await access;
    if (!lifetime.IsCancellationRequested())
        _toonAccessData = std::move(data);
}

// Forgets the players without destroying them, as the list holds bare pointers. The current player
// is not touched.
void VideoScreenManager::ResetPlayers()
{
    _players.clear();
}

void VideoScreenManager::AddPlayer(Platform::IMediaPlayer* player)
{
    if (!player)
        return;
    // A player added twice is listed once, but its options are set again.
    if (std::find(_players.begin(), _players.end(), player) == _players.end())
        _players.push_back(player);
    InitialSetupPlayer(*player);
}

void VideoScreenManager::InitialSetupPlayer(Platform::IMediaPlayer& player) const
{
    // The desktop decoder selection; the buffer sizes are the ones the remote settings give.
    Platform::MediaPlayerOptions options;
    options.decoder = 0;
    if (_playerDefaultSettings) {
        options.minimumBufferMs = _playerDefaultSettings->minimumBufferMs;
        options.maximumBufferMs = _playerDefaultSettings->maximumBufferMs;
        options.bufferForPlaybackMs = _playerDefaultSettings->bufferForPlaybackMs;
        options.bufferForPlaybackAfterRebufferMs = _playerDefaultSettings->bufferForPlaybackAfterRebufferMs;
    }
    player.SetOptions(options);
}

// Does nothing until the player has a control. The speed needs no description of the video, while
// the two language steps skip themselves without one.
void VideoScreenManager::ApplyAllUserSettingsToCurrentPlayer()
{
    if (!_currentPlayer || !_currentPlayer->Control())
        return;
    ApplyUserPlaybackSpeedSettingOrDefaultToCurrentPlayer();
    ApplyUserSubtitlesLanguageOrDefaultToCurrentPlayer();
    ApplyUserAudioLanguageOrDefaultToCurrentPlayer();
}

void VideoScreenManager::ApplyUserPlaybackSpeedSettingOrDefaultToCurrentPlayer()
{
    if (Platform::IMediaControl* control = _currentPlayer ? _currentPlayer->Control() : nullptr)
        control->SetPlaybackRate(PlaybackSpeedUserSetting());
}

// A non-null result promises a current player, a description and its language maps, so the two
// language methods use them unchecked.
const Protocol::VideoResource* VideoScreenManager::CurrentVideo() const
{
    if (!_currentPlayer || !_currentPlaylistElement || !_currentPlaylistElement->videoResource ||
        !_currentPlaylistElement->videoResource->localeBreakdown)
        return nullptr;
    return _currentPlaylistElement->videoResource.get();
}

// The viewer's own pick goes before the default language. The language must appear in the video's
// map, compared in lower case, and then a track must match it exactly. If "en-GB" is wanted, the
// map's "en-gb" passes but a track named "en-gb" does not. Without a match the active track stays.
void VideoScreenManager::ApplyUserSubtitlesLanguageOrDefaultToCurrentPlayer()
{
    const Protocol::VideoResource* video = CurrentVideo();
    if (!video || video->localeBreakdown->subtitles.empty())
        return;
    VideoPlayerUserSettingsData& settings = UserSettings();
    if (IsBlankText(settings.textTrackLanguage))
        settings.textTrackLanguage = _localizationManager.CurrentLanguageCode();
    const std::string wanted = IsBlankText(settings.userSelectedTextTrackLanguage)
                                   ? settings.textTrackLanguage.value_or("")
                                   : *settings.userSelectedTextTrackLanguage;
    if (wanted == SubtitlesOffKey) {
        // No index at all switches the subtitles off.
        _currentPlayer->SetActiveTextTrack(std::nullopt);
        return;
    }
    if (!video->localeBreakdown->subtitles.contains(VideoTrackLanguages::Lower(wanted)))
        return;
    const std::vector<Platform::TextTrack> tracks = _currentPlayer->TextTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].language == wanted) {
            _currentPlayer->SetActiveTextTrack(i);
            return;
        }
    }
}

// Tries the stored audio language, then the fallback, then the first language of the video. It
// reads audioTrackLanguage alone; the separate record of the viewer's pick is not consulted here.
void VideoScreenManager::ApplyUserAudioLanguageOrDefaultToCurrentPlayer()
{
    const Protocol::VideoResource* video = CurrentVideo();
    if (!video || video->localeBreakdown->audio.empty())
        return;
    const std::map<std::string, std::string>& audio = video->localeBreakdown->audio;
    const std::optional<std::string> language = UserSettings().audioTrackLanguage;
    if (!language || language->empty()) {
        LogModelError("Audio set error, language code is empty");
        return;
    }
    auto wanted = audio.find(VideoTrackLanguages::Lower(*language));
    if (wanted == audio.end())
        wanted = audio.find(std::string(FallbackAudioLanguage));
    if (wanted == audio.end()) {
        // The map is sorted by key, so "first" is alphabetical: with just "es" and "ru", and
        // neither stored nor the fallback, "es" is taken.
        const std::string& firstKey = audio.begin()->first;
        if (StringExtensions::IsNullOrEmptyOrWhiteSpace(firstKey)) {
            LogModelError("Unable to find first available audio language!");
            return;
        }
        wanted = audio.find(VideoTrackLanguages::Lower(firstKey));
        if (wanted == audio.end()) {
            LogModelError("First available audio language: '" + firstKey + "' is not supported in this track!");
            return;
        }
    }
    const std::vector<Platform::AudioTrack> tracks = _currentPlayer->AudioTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Compares the track's name with the map's value, not the language code: {"ru": "Русский"}
        // needs a track named "Русский". Without one the active track stays.
        if (tracks[i].name == wanted->second) {
            _currentPlayer->SetActiveAudioTrack(i);
            return;
        }
    }
}

// The audio follows the app language until the viewer has picked one. The default subtitles
// language follows it regardless, but a subtitles pick still wins when it is applied. Both take
// effect at once on the current player.
void VideoScreenManager::OnLanguageChanged(const std::string& newLanguageCode)
{
    if (StringExtensions::IsNullOrEmptyOrWhiteSpace(newLanguageCode))
        return;
    VideoPlayerUserSettingsData& settings = UserSettings();
    if (IsBlankText(settings.userSelectedAudioLanguageSelected)) {
        settings.audioTrackLanguage = VideoTrackLanguages::Lower(newLanguageCode);
        ApplyUserAudioLanguageOrDefaultToCurrentPlayer();
    }
    if (IsBlankText(settings.textTrackLanguage) || *settings.textTrackLanguage != newLanguageCode)
        settings.textTrackLanguage = VideoTrackLanguages::Lower(newLanguageCode);
    ApplyUserSubtitlesLanguageOrDefaultToCurrentPlayer();
}

std::string VideoScreenManager::GetToonTitle() const
{
    // A missing show is logged and yields an empty title. The two getters below do likewise, with
    // 0 for the episode number.
    if (!_currentToon) {
        LogModelError("Something went wrong, requested toon name, but toon resource is missing");
        return {};
    }
    return _currentToon->title;
}

std::string VideoScreenManager::GetEpisodeTitle() const
{
    const std::shared_ptr<Protocol::EpisodeResource> episode = CurrentEpisode();
    if (!episode) {
        LogModelError("Something went wrong, requested episode title, but episode missing");
        return {};
    }
    return episode->title;
}

int VideoScreenManager::GetEpisodeNumber() const
{
    const std::shared_ptr<Protocol::EpisodeResource> episode = CurrentEpisode();
    if (!episode) {
        LogModelError("Something went wrong, requested episode number, but episode missing");
        return 0;
    }
    return episode->number;
}

// Ends the viewing. Running work holds copies of the token and sees the cancellation. With the
// source gone, IsViewingOpen is false and a second call does nothing.
void VideoScreenManager::RequestCancel()
{
    if (!_cancellationTokenSource)
        return;
    _cancellationTokenSource->CancelAndDispose();
    _cancellationTokenSource.reset();
}

// Drops the playlist and saves the settings changed during the viewing. The current element is
// kept, so a last position can still be sent after the screen has closed.
void VideoScreenManager::OnVideoScreenClosed()
{
    _toonPlaylist.reset();
    _storage.Save();
}

} // namespace Orvane::Media
