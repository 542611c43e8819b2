// The video screen's moves between episodes: swipes, forward and back, rewinds, the end of an
// episode and what follows a closed unlock popup.
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/media/IMediaPlayer.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/IndexedFormat.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/screen/VideoScreenFailures.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoScreenNextContentView.h"
#include "src/media/video/screen/VideoAutoUnlockController.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/series/IAllEpisodesBottomDrawerScreen.h"
#include "src/ui/carousel/InfiniteCarouselVertical.h"

namespace Orvane::Media {

namespace {

using Logging::Vessik;
using VideoScreenFailures::Describe;
using VideoScreenFailures::IsCancellation;

void LogSwitchError(const std::string& message)
{
    Vessik::LogError(message, VideoScreen::LogChannel);
}

} // namespace

// Moves only the carousel, and does nothing without one. The playlist index is left alone here;
// NextVideo and PreviousVideo change it.
void VideoScreen::SelectNextElement()
{
    if (_parts.carousel)
        _parts.carousel->SelectNext();
}

void VideoScreen::SelectPreviousElement()
{
    if (_parts.carousel)
        _parts.carousel->SelectPrevious();
}

// A move needs access to at least one of the two episodes it joins. With episode 0 open and 1 and
// 2 locked, the viewer may go from 0 to 1 and back, but not from 1 to 2.
bool VideoScreen::CanSwipePredicate(bool isForward) const
{
    if (IsAnyOperationInProgress())
        return false;
    // A missing next episode also permits the swipe, because NextVideo answers a move past the end
    // with the next title or suggestions. Going back has no such ending, so a missing previous
    // episode refuses it.
    if (isForward)
        return !_videoManager->IsEpisodeExists(_playlistIndex + 1) || _videoManager->HasEpisodeAccess(_playlistIndex) ||
               _videoManager->HasEpisodeAccess(_playlistIndex + 1);
    if (!_videoManager->IsEpisodeExists(_playlistIndex - 1))
        return false;
    return _videoManager->HasEpisodeAccess(_playlistIndex) || _videoManager->HasEpisodeAccess(_playlistIndex - 1);
}

void VideoScreen::OnVideoSwiped(bool isForward)
{
    // A report for the panel already handled is dropped. The index is stored before the move
    // starts, so the same selection cannot start a second one.
    if (!_parts.carousel || _currentIndex == _parts.carousel->SelectedPanelIndex())
        return;
    _currentIndex = _parts.carousel->SelectedPanelIndex();
    if (isForward)
        NextVideo().Forget();
    else
        PreviousVideo().Forget();
}

// Moves to the following episode, or shows what comes after the last one. Callers do not await it,
// so failures are handled inside: most failed steps set stop and close the screen, and what
// escapes them is sorted after the outer try.
Platform::Task<> VideoScreen::NextVideo()
{
    // A second call during a move returns without touching the index, so two quick requests cannot
    // skip an episode.
    if (_isNextVideoRoutineInProgress)
        co_return;
    // This copy lives in the coroutine's frame and can still be read once the screen is gone. It
    // is checked after each wait, before any member is used.
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _isNextVideoRoutineInProgress = true;
    // Taken once for the whole move, so a cancellation during an early step is still visible to
    // the later ones.
    const Platform::CancellationToken token = ViewingToken();
    std::exception_ptr failure;
    try {
        // The position is saved while the old player is still current and open; after the next two
        // lines there would be nothing left to read it from.
        SaveCurrentPosition();
        StopAndClose(_currentPlayer);
        ChangePlayer(SelectedPanelPlayer());
        const auto& playlist = _videoManager->GetPlaylist();
        // The size is cast to int before subtracting, so an empty playlist gives -1 and counts as
        // the end instead of wrapping around. With three episodes, index 2 is the last. A null
        // playlist counts as the end too.
        const bool isLast = !playlist || _playlistIndex >= static_cast<int>(playlist->size()) - 1;
        if (isLast) {
            if (!TryShowNextToonOverlay())
                ShowYMALOverlay();
        } else {
            // Remembers where the viewer came from, so OnUnlockPopupClosed can return there if the
            // new episode stays locked. It has to be set before the index moves.
            _backupPlaylistIndex = _playlistIndex;
            _playlistIndex += 1;
            bool stop = false;
            // Unlocks ahead of the address request, and only when the setting is on, the episode
            // is locked and a controller exists. Otherwise the move goes on with the episode as it
            // is.
            if (IsAutoUnlockOn() && !_videoManager->HasEpisodeAccess(_playlistIndex) && _parts.autoUnlockController) {
                try {
                    Platform::Task<> unlocking = _parts.autoUnlockController->AutoUnlockEpisodeAsync(
                        _videoManager->GetEpisodeByIndex(_playlistIndex), token);
                    co_await unlocking;
                } catch (...) {
                    if (destroyed.IsCancellationRequested())
                        co_return;
                    // Any failed unlock, a cancelled one included, is logged here and closes the
                    // screen.
                    LogSwitchError(
                        FormatIndexed("Unable to go to next video! Auto unlock episode async has exception: {0}",
                                      {Describe(std::current_exception())}));
                    CloseIfOpened();
                    stop = true;
                }
            }
            if (!stop && !destroyed.IsCancellationRequested()) {
                Platform::Task<> preparing = PrepareNextVideoAsync(token);
                co_await preparing;
                if (destroyed.IsCancellationRequested())
                    co_return;
                // The preparing step can return normally although viewing was cancelled meanwhile,
                // so the token is checked by hand.
                if (token.IsCancellationRequested()) {
                    CloseIfOpened();
                    stop = true;
                }
            }
            std::string url;
            if (!stop) {
                try {
                    Platform::Task<std::string> addressing = GetUrlFromPlaylist(_playlistIndex, token);
                    url = co_await addressing;
                } catch (...) {
                    if (destroyed.IsCancellationRequested())
                        co_return;
                    // Cancellation goes on to the outer handler, which closes the screen without
                    // an error line; other failures are logged here with their cause.
                    if (IsCancellation(std::current_exception()))
                        throw;
                    LogSwitchError(FormatIndexed(
                        "Unable to go to next video! While getting url from playlist thrown exception: {0}",
                        {Describe(std::current_exception())}));
                    CloseIfOpened();
                    stop = true;
                }
            }
            // An empty address is no error: the move simply ends without opening or playing
            // anything.
            if (!stop && !url.empty() && !destroyed.IsCancellationRequested() && _currentPlayer) {
                // The prepared panel already holds this episode: keep its picture.
                if (_currentPlayer->Url() != url)
                    _currentPlayer->OpenMedia(url, false);
                Platform::Task<> playing = PlayPreparedVideoAsync(token, true);
                co_await playing;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    // Reached by what the inner handlers did not absorb. Cancellation closes the screen quietly,
    // while any other failure is logged and leaves it open.
    if (failure) {
        if (IsCancellation(failure))
            CloseIfOpened();
        else
            LogSwitchError(FormatIndexed("Unable to {0}! Reason: {1}", {"NextVideo", Describe(failure)}));
    }
    // Cleared on every path where the screen survives, failed ones included; otherwise later moves
    // would be refused by the guard at the top. A destroyed screen returns earlier and never
    // touches the flag.
    _isNextVideoRoutineInProgress = false;
    SendEpisodeStarted(_videoManager->CurrentEpisodeId());
}

// The way back mirrors NextVideo but has no ending of its own: at index 0 the position is saved
// and the player stays as it is. Each step asks for the viewing token anew instead of keeping one
// for the whole move.
Platform::Task<> VideoScreen::PreviousVideo()
{
    if (_isPreviousVideoRoutineInProgress)
        co_return;
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _isPreviousVideoRoutineInProgress = true;
    try {
        SaveCurrentPosition();
        if (_playlistIndex > 0) {
            // Going from index 2 to 1 leaves 2 as the place to return to, should episode 1 stay
            // locked once the popup closes.
            _backupPlaylistIndex = _playlistIndex;
            _playlistIndex -= 1;
            StopAndClose(_currentPlayer);
            ChangePlayer(SelectedPanelPlayer());
            if (IsAutoUnlockOn() && !_videoManager->HasEpisodeAccess(_playlistIndex) && _parts.autoUnlockController) {
                Platform::Task<> unlocking = _parts.autoUnlockController->AutoUnlockEpisodeAsync(
                    _videoManager->GetEpisodeByIndex(_playlistIndex), ViewingToken());
                co_await unlocking;
            }
            std::string url;
            bool stop = destroyed.IsCancellationRequested();
            if (!stop) {
                try {
                    Platform::Task<std::string> addressing = GetUrlFromPlaylist(_playlistIndex, ViewingToken());
                    url = co_await addressing;
                } catch (...) {
                    if (destroyed.IsCancellationRequested())
                        co_return;
                    // Cancellation is not singled out here as it is in NextVideo: whatever the
                    // address request throws is logged and closes the screen.
                    LogSwitchError(FormatIndexed(
                        "Unable to go to previous video! While getting url from playlist thrown exception: {0}",
                        {Describe(std::current_exception())}));
                    CloseIfOpened();
                    stop = true;
                }
            }
            if (!stop && !url.empty() && !destroyed.IsCancellationRequested() && _currentPlayer) {
                // The address is opened without comparing it with the panel's current one, unlike
                // the forward move.
                _currentPlayer->OpenMedia(url, false);
                Platform::Task<> playing = PlayPreparedVideoAsync(ViewingToken(), true);
                co_await playing;
            }
        }
    } catch (...) {
        // The silent unlock's failure ends the move without a message of its own.
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    _isPreviousVideoRoutineInProgress = false;
    SendEpisodeStarted(_videoManager->CurrentEpisodeId());
}

// Starts the jump without waiting for it. A caller that needs the outcome awaits RewindToAsync,
// which rethrows its failure.
void VideoScreen::RewindTo(int episodeId, bool isAutoStart)
{
    RewindToAsync(episodeId, isAutoStart).Forget();
}

// Jumps to an episode by id on the current player, without moving the carousel. The screen is
// blocked for the duration, and a failure is held back until the block and the flag are undone.
Platform::Task<> VideoScreen::RewindToAsync(int episodeId, bool isAutoStart)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _isRewindInProgress = true;
    BlockScreen();
    std::exception_ptr failure;
    try {
        // Replaying the same episode skips the save, so this step does not write the place being
        // left over the stored one.
        if (_currentEpisodeId != episodeId)
            SaveCurrentPosition();
        StopAndClose(_currentPlayer);
        // The next panel may hold the episode after the old position, so it is emptied too and
        // prepared again once the new one is open.
        StopAndClose(NextPanelPlayer());
        // Finds the playlist position by id, stepping over null entries. With 101, 102, 103 at
        // index 0, a jump to 103 sets the backup to 0 and the index to 2. An id that is not found,
        // such as 0, changes neither, and the episode at the present index is opened again.
        if (const auto& playlist = _videoManager->GetPlaylist())
            for (std::size_t i = 0; i < playlist->size(); ++i)
                if ((*playlist)[i] && (*playlist)[i]->episodeResource &&
                    (*playlist)[i]->episodeResource->id == episodeId) {
                    _backupPlaylistIndex = _playlistIndex;
                    _playlistIndex = static_cast<int>(i);
                    break;
                }
        Platform::Task<std::string> addressing = GetUrlFromPlaylist(_playlistIndex, ViewingToken());
        const std::string url = co_await addressing;
        if (!destroyed.IsCancellationRequested() && !url.empty() && _currentPlayer) {
            _currentPlayer->OpenMedia(url, false);
            bool stop = false;
            if (isAutoStart) {
                if (_parts.videoPlayerControl)
                    _parts.videoPlayerControl->CloseOverlay();
                Platform::Task<> playing = PlayPreparedVideoAsync(ViewingToken(), false);
                co_await playing;
            } else {
                // The progress request further down names no episode, so the manager must learn of
                // the change first.
                _videoManager->OnVideoChanged(_playlistIndex);
                FollowEpisodeOnScreen();
                if (_parts.videoPlayerControl)
                    _parts.videoPlayerControl->SetCanOpenOverlay(true);
                if (IsWaitingForPicture() && GetNode().ActiveInHierarchy()) {
                    // Earlier routines are stopped first so that only one wait for the picture is
                    // running.
                    StopRoutines();
                    StartWaitPlayerPrepared();
                }
                const Platform::CancellationToken token = ViewingToken();
                Platform::Task<int> asking = _videoManager->GetCurrentVideoProgress(token);
                const int saved = co_await asking;
                if (destroyed.IsCancellationRequested() || token.IsCancellationRequested()) {
                    stop = true;
                } else {
                    // A saved value of 0 leaves the player at its start; from 1 upwards it is
                    // sought to once the media has loaded.
                    _lastSavedProgress = saved;
                    // Keeps hold of the player this load belongs to. If another one has become
                    // current by the time the wait ends, the comparison below keeps this jump from
                    // starting it.
                    Platform::IMediaPlayer* player = _currentPlayer;
                    Platform::Task<bool> loading = WaitLoaded(player, token);
                    const bool loaded = co_await loading;
                    // Only destruction stops the rest. A failed load or a changed player skips
                    // playback, yet the next episode is still prepared.
                    stop = destroyed.IsCancellationRequested();
                    if (!stop && loaded && player == _currentPlayer) {
                        // Under a forced pause the player is reopened instead of played, so the
                        // jump does not override the pause.
                        if (_isPauseForced)
                            player->Reopen(false);
                        else
                            player->Control()->Play();
                        if (_parts.videoPlayerControl)
                            _parts.videoPlayerControl->OpenOverlay();
                        // No finished-episode rule here: the viewer asked for this place.
                        if (_lastSavedProgress >= 1)
                            player->Control()->SeekFast(_lastSavedProgress);
                    }
                }
            }
            if (!stop && !destroyed.IsCancellationRequested()) {
                Platform::Task<> preparing = PrepareNextVideoAsync(ViewingToken());
                co_await preparing;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (destroyed.IsCancellationRequested())
        co_return;
    // Undone before the rethrow at the end, so a failed jump cannot leave the screen blocked.
    _isRewindInProgress = false;
    UnblockScreen();
    // Reports the id that was asked for, on failure as well as success.
    SendEpisodeStarted(episodeId);
    if (failure)
        std::rethrow_exception(failure);
}

// Chooses what follows the current episode. At index 0 of three, an open episode 1 is played at
// once, and a locked one too if auto-unlock is on. With auto-unlock off it gets its card and the
// unlock popup.
void VideoScreen::SelectNextIfFinished()
{
    const auto& playlist = _videoManager->GetPlaylist();
    const bool hasNext = playlist && _playlistIndex < static_cast<int>(playlist->size()) - 1;
    const bool canContinue = hasNext && _videoManager->HasEpisodeAccess(_playlistIndex + 1);
    const bool autoUnlock = IsAutoUnlockOn();
    // Auto-unlock alone is enough even at the last episode, because NextVideo checks for the end
    // itself and shows the closing cards.
    if (canContinue || autoUnlock) {
        NextVideo().Forget();
        return;
    }
    if (TryShowNextEpisodeOverlay()) {
        ShowUnlockPopup(_playlistIndex + 1);
        return;
    }
    // The next-episode card has just been refused, so in practice this leads to the next title or,
    // without one, to the suggestions.
    ShowNextContentOverlay();
}

// Looks for the next episode by its number in the title's own list, not by playlist position:
// after number 2 only number 3 will do, and a gap gives false. True means the card is showing.
bool VideoScreen::TryShowNextEpisodeOverlay()
{
    const std::shared_ptr<Protocol::ToonResource>& toon = _videoManager->CurrentToon();
    const std::shared_ptr<Protocol::EpisodeResource> current = _videoManager->CurrentEpisode();
    if (!toon || !current || !_parts.videoPlayerControl)
        return false;
    if (!toon->episodes)
        return false;
    for (const std::shared_ptr<Protocol::EpisodeResource>& episode : *toon->episodes) {
        if (!episode || episode->number != current->number + 1)
            continue;
        std::shared_ptr<Protocol::EpisodeProgressData> progress;
        const Protocol::EpisodeProgressData* cached = nullptr;
        // The service hands out a pointer to its own cached record, so the card gets a copy it can
        // keep. Without cached progress the card receives null.
        if (_readingProgressService->TryGetEpisodeReadingProgress(toon->id, episode, cached) && cached)
            progress = std::make_shared<Protocol::EpisodeProgressData>(*cached);
        _parts.videoPlayerControl->ShowNextEpisodeOverlay(episode, progress);
        return true;
    }
    return false;
}

bool VideoScreen::TryShowNextToonOverlay()
{
    const std::shared_ptr<Protocol::ToonResource>& toon = _videoManager->CurrentToon();
    if (!toon || !toon->nextToon || !_parts.videoPlayerControl)
        return false;
    _parts.videoPlayerControl->ShowNextToonOverlay(toon->nextToon);
    return true;
}

// The last resort among the cards, which is why it returns nothing for a caller to fall back on.
void VideoScreen::ShowYMALOverlay()
{
    if (!_parts.videoPlayerControl)
        return;
    Platform::CancellationToken alive = _destroyed.Token();
    // The callback may run long after this call, so it carries the token beside this and checks it
    // first, before touching any member.
    _parts.videoPlayerControl->ShowYMALOverlay(_videoManager->CurrentToonId(), [this, alive] {
        if (alive.IsCancellationRequested() || !IsOnStack())
            return;
        // Starts the same episode over: the id is unchanged, so no position is saved, and the seek
        // to 0 asks for the beginning.
        RewindTo(_currentEpisodeId, false);
        if (_currentPlayer && _currentPlayer->Control())
            _currentPlayer->Control()->SeekFast(0);
        if (_parts.videoPlayerControl)
            _parts.videoPlayerControl->OpenOverlay();
    });
}

void VideoScreen::ShowNextContentOverlay()
{
    if (!TryShowNextEpisodeOverlay() && !TryShowNextToonOverlay())
        ShowYMALOverlay();
}

// Brings back the kind of card shown last, falling through to the next kind if it is no longer
// available. A stored value that matches no case shows nothing.
void VideoScreen::ShowLastShownContentOverlay()
{
    using ContentType = VideoScreenNextContentView::ContentType;
    const auto last =
        static_cast<ContentType>(_parts.videoPlayerControl ? _parts.videoPlayerControl->LastContentTypeShown() : 0);
    switch (last) {
    case ContentType::YMAL:
        ShowYMALOverlay();
        break;
    case ContentType::NextToon:
        if (!TryShowNextToonOverlay())
            ShowYMALOverlay();
        break;
    case ContentType::NextEpisode:
        // Runs the whole chain again from the next episode, since that card may no longer apply.
        ShowNextContentOverlay();
        break;
    }
}

// Decides where the viewer ends up after the unlock popup. Access is fetched again first; if the
// episode is still locked the screen goes back to the remembered one, otherwise it opens the
// unlocked episode.
Platform::Task<> VideoScreen::OnUnlockPopupClosed()
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    BlockScreen();
    try {
        if (_screenManager && _screenManager->HasScreen<Series::IAllEpisodesBottomDrawerScreen>()) {
            // With the episode drawer open nothing else is done here. The early return skips the
            // unblocking at the end, so it has to happen now.
            UnblockScreen();
            co_return;
        }
        bool stop = false;
        try {
            // The task is kept in a member as well as awaited. The local handle keeps this wait on
            // its own refetch even if the member is replaced meanwhile.
            _forceToonAccessDataUpdateTask = _videoManager->ForceUpdateToonAccess();
            Platform::Task<> refetch = *_forceToonAccessDataUpdateTask;
            co_await refetch;
        } catch (...) {
            if (destroyed.IsCancellationRequested())
                co_return;
            LogSwitchError(FormatIndexed("Errors on unlock popup closed while toon access force updated: {0}",
                                         {Describe(std::current_exception())}));
            CloseIfOpened();
            stop = true;
        }
        if (destroyed.IsCancellationRequested())
            co_return;
        // Must come after the refetch, since the access known before the popup would still show a
        // purchased episode as locked.
        if (!stop && !_videoManager->HasEpisodeAccess(_playlistIndex)) {
            // The value -1 means no move has recorded a place to return to, so there is nothing to
            // show and the screen closes.
            if (_backupPlaylistIndex == -1) {
                LogSwitchError("unexpectedly no episodes available");
                CloseIfOpened();
            } else {
                // After a swipe from 0 to a locked 1, the index returns to 0 here and the jump
                // reopens that episode. The index is set first because a missing episode gives id
                // 0, which the jump does not find; it then stays on this index.
                _playlistIndex = _backupPlaylistIndex;
                const auto episode = _videoManager->GetEpisodeByIndex(_playlistIndex);
                const int episodeId = episode ? episode->id : 0;
                try {
                    Platform::Task<> rewinding = RewindToAsync(episodeId, false);
                    co_await rewinding;
                    if (destroyed.IsCancellationRequested())
                        co_return;
                    // If cards were up, the viewer gets the same kind again on top of the restored
                    // episode.
                    if (_parts.videoPlayerControl && _parts.videoPlayerControl->IsNextContentShown())
                        ShowLastShownContentOverlay();
                } catch (...) {
                    if (destroyed.IsCancellationRequested())
                        co_return;
                    LogSwitchError(FormatIndexed("Errors on unlock popup closed while rewind to episode {0}: {1}",
                                                 {std::to_string(episodeId), Describe(std::current_exception())}));
                    CloseIfOpened();
                }
            }
        } else if (!stop) {
            std::string url;
            try {
                Platform::Task<std::string> addressing = GetUrlFromPlaylist(_playlistIndex, ViewingToken());
                url = co_await addressing;
            } catch (...) {
                if (destroyed.IsCancellationRequested())
                    co_return;
                LogSwitchError(FormatIndexed(
                    "Unable to go to unlocked episode! While getting url from playlist thrown exception: {0}",
                    {Describe(std::current_exception())}));
                CloseIfOpened();
                stop = true;
            }
            if (destroyed.IsCancellationRequested())
                co_return;
            if (!stop && !url.empty() && _currentPlayer) {
                _currentPlayer->OpenMedia(url, false);
                // Cards on display or a forced pause mean the episode is only made ready, so it
                // does not start playing behind them.
                const bool cardsShown = _parts.videoPlayerControl && _parts.videoPlayerControl->IsNextContentShown();
                if (!cardsShown && !_isPauseForced) {
                    Platform::Task<> playing = PlayPreparedVideoAsync(ViewingToken(), false);
                    co_await playing;
                } else {
                    Platform::Task<> preparing = PrepareBeforePlayAsync(ViewingToken());
                    co_await preparing;
                }
            }
        }
    } catch (...) {
        // A destroyed screen has nothing to report, so the failure is dropped in silence.
        if (!destroyed.IsCancellationRequested())
            LogSwitchError(FormatIndexed("Unable to {0}! Reason: {1}",
                                         {"OnUnlockPopupClosed", Describe(std::current_exception())}));
    }
    // Pairs with the block at the start and also runs after logged failures; a destroyed screen
    // must not be touched.
    if (!destroyed.IsCancellationRequested())
        UnblockScreen();
}

} // namespace Orvane::Media
