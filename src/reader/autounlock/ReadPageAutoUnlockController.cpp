/*
 * Turns scrolling near either end of an episode into an unlock-and-append of the neighbour.
 * Progress events store the latest episode and progress, scroll events give the direction, and a
 * status and a retry gate per direction decide whether an attempt may start. RunAttempt then goes
 * through TryUnlockEpisode and TryUnlockSilently to TryRequestAndAppendEpisode, which widens the
 * run in the shared ToonResourceWrapper and refreshes the list. Init has to run before scrolling
 * has any effect; Cancel resets the state for further use, while Dispose is final. The coroutines
 * hold copies of cancellation tokens and check them after waiting, before they go on to use
 * members.
 */
#include "src/reader/autounlock/ReadPageAutoUnlockController.h"

#include <exception>
#include <string>

#include "platform/runtime/OperationCanceledException.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::Reader {

// The list must not be null: _list is bound to the object _ownedList holds, which works because
// _ownedList is declared, and so initialised, first. Nothing is subscribed until Init.
ReadPageAutoUnlockController::ReadPageAutoUnlockController(
    std::unique_ptr<IReadPageAutoUnlockList> list, ReadingProgressEventDispatcher& progressDispatcher,
    IReadPageRequestController& requestController, ToonResourceWrapper& toonResourceWrapper,
    Commerce::IToonsAccessManager& accessManager, Commerce::IAutoUnlockService& autoUnlockService,
    ReadPagePopupHelper& popupHelper, const Platform::IClock& clock, Sources sources)
    : _ownedList(std::move(list)), _list(*_ownedList), _readingProgressEventDispatcher(progressDispatcher),
      _requestController(requestController), _toonResourceWrapper(toonResourceWrapper),
      _toonsAccessManager(accessManager), _autoUnlockService(autoUnlockService), _popupHelper(popupHelper),
      _clock(clock), _sources(std::move(sources))
{
}

ReadPageAutoUnlockController::~ReadPageAutoUnlockController()
{
    Dispose();
}

void ReadPageAutoUnlockController::Init()
{
    if (_sources.config)
        _config = _sources.config();
    // Without a source, or when it returns null, the record's default thresholds apply, so later
    // code can use _config unchecked.
    if (!_config)
        _config = std::make_shared<ReadPageAutoUnlockConfig>();
    // Subscribed before the scroll view is checked, so progress is recorded even when that check
    // fails.
    _progressChanged = _readingProgressEventDispatcher.OnReadingProgressChanged().Subscribe(
        [this](const std::shared_ptr<Protocol::EpisodeResource>& episode, int, float progress) {
            _readingProgress.emplace(episode, progress);
        });
    _customScrollRect = _list.ScrollRect();
    // Without this scroll view no drag starts an attempt, but RequestAndAppendEpisode still works.
    if (!_customScrollRect) {
        Vessik::LogError("Unable to cast ScrollRect to CustomScrollRect", LogChannel);
        return;
    }
    _scrollChanged = _customScrollRect->onValueChanged.Subscribe(
        [this](Platform::Vector2 position) { OnScrollRectValueChanged(position); });
    // A new gesture measures its own direction and may try again what the last one could not.
    _dragBegan = _customScrollRect->OnBeginDragEvent.Subscribe([this](Platform::PointerEventData&) {
        ++_dragGesture;
        _lastPosition.reset();
    });
    // An animated jump moves the list without the user, so a delta measured across its start or
    // end would give a false direction.
    _scrollInProgressChanged = _list.OnScrollInProgressFlagChanged().Subscribe([this](bool) { _lastPosition.reset(); });
}

void ReadPageAutoUnlockController::OnScrollRectValueChanged(Platform::Vector2 position)
{
    const auto* toon = _toonResourceWrapper.GetToonResource().get();
    // Movement counts only while the user drags or wheels, and not while an attempt or an append
    // is running. Leaving here keeps _lastPosition unchanged.
    if (!toon || !_autoUnlockService.IsAutoUnlockEnabled(toon->id) || _isRequestInProgress || !_readingProgress ||
        _list.ScrollInProgress() || !_customScrollRect ||
        !(_customScrollRect->IsDragging() || _customScrollRect->IsWheelScrolling()) ||
        _isLoadAdditionalEpisodeInProgress)
        return;
    // The first sample has nothing to be compared with and only sets the baseline; the next one
    // gives a direction.
    if (!_lastPosition) {
        _lastPosition = position.y;
        return;
    }
    // The vertical position is 1 at the top and 0 at the bottom: a positive delta reads on.
    const float delta = *_lastPosition - position.y;
    _lastPosition = position.y;
    const EpisodeLoadRoutine routine = SelectLoadRoutine(delta, position.y);
    if (routine == EpisodeLoadRoutine::None || !IsRetryAllowed(routine))
        return;
    std::shared_ptr<Protocol::EpisodeResource> episode = routine == EpisodeLoadRoutine::Next
                                                             ? _toonResourceWrapper.GetNextDownloadableEpisode()
                                                             : _toonResourceWrapper.GetPreviousDownloadableEpisode();
    if (!episode)
        return;
    // Nobody awaits the attempt, so RunAttempt has to log its exceptions itself.
    RunAttempt(routine, std::move(episode)).Forget();
}

ReadPageAutoUnlockController::EpisodeLoadRoutine
ReadPageAutoUnlockController::SelectLoadRoutine(float delta, float verticalPosition) const
{
    // Moving from 0.40 to 0.35 gives a delta of about 0.05 and asks for the next episode; the way
    // back asks for the previous one. A delta of zero selects neither.
    if (delta > 0 && IsNextEpisodeCanBeLoaded())
        return EpisodeLoadRoutine::Next;
    if (delta < 0 && IsPreviousEpisodeCanBeLoaded(verticalPosition))
        return EpisodeLoadRoutine::Prev;
    return EpisodeLoadRoutine::None;
}

// Keeps progress of one episode from being applied to another: if 101 was stored at 0.95 and 102
// has become current, nothing starts until progress for 102 arrives. Ids are compared, not
// pointers.
bool ReadPageAutoUnlockController::IsStoredEpisodeCurrent() const
{
    const auto& current = _toonResourceWrapper.CurrentEpisodeResource();
    return _readingProgress && _readingProgress->first && current && _readingProgress->first->id == current->id;
}

// The bar rises with the status. The first, silent attempt needs progress strictly above the
// threshold, so with 0.8 a progress of exactly 0.8 is not enough. After a failed silent attempt
// the episode must be read to 1.0, and once the popup was shown nothing more happens until Cancel
// or an append of that neighbour resets the status.
bool ReadPageAutoUnlockController::IsNextEpisodeCanBeLoaded() const
{
    if (!IsStoredEpisodeCurrent() || !_toonResourceWrapper.IsNextEpisodeCanBeLoaded())
        return false;
    const float progress = _readingProgress->second;
    switch (_nextEpisodeRequestStatus) {
    case UnlockRequestStatus::None:
        return progress > _config->nextEpisodeUnlockThreshold;
    case UnlockRequestStatus::SilentRequestUnsuccessful:
        return progress >= 1.0f;
    case UnlockRequestStatus::UnlockPopupShown:
        return false;
    }
    return false;
}

// Mirrors the check for the next episode, with progress strictly below the threshold for the
// silent attempt. The stronger drag is measured by the scroll position instead: 1.0 is the resting
// top of the list, so only a pull beyond it counts.
bool ReadPageAutoUnlockController::IsPreviousEpisodeCanBeLoaded(float verticalPosition) const
{
    if (!IsStoredEpisodeCurrent() || !_toonResourceWrapper.IsPreviousEpisodeCanBeLoaded())
        return false;
    switch (_prevEpisodeRequestStatus) {
    case UnlockRequestStatus::None:
        return _readingProgress->second < _config->prevEpisodeUnlockThreshold;
    case UnlockRequestStatus::SilentRequestUnsuccessful:
        return verticalPosition > 1.0f;
    case UnlockRequestStatus::UnlockPopupShown:
        return false;
    }
    return false;
}

// An empty gate lets everything through. A failure at second 10.0 in gesture 3 stores gesture 3
// and 11.0: a scroll in gesture 3 at 10.4 is refused, one at 11.0 passes, and gesture 4 passes at
// once.
bool ReadPageAutoUnlockController::IsRetryAllowed(EpisodeLoadRoutine routine) const
{
    const RetryGate& gate = routine == EpisodeLoadRoutine::Next ? _nextRetryGate : _prevRetryGate;
    return !gate.dragGesture || *gate.dragGesture != _dragGesture || _clock.RealtimeSinceStartup() >= gate.notBefore;
}

// Runs one attempt for a direction and writes its outcome back to that direction's status and
// gate. The flag set here makes the scroll handler ignore further movement until the attempt ends.
Platform::Task<> ReadPageAutoUnlockController::RunAttempt(EpisodeLoadRoutine routine,
                                                          std::shared_ptr<Protocol::EpisodeResource> episode)
{
    // Copied before the first wait, because the controller may be gone when the coroutine resumes
    // and its members must not be read then.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    UnlockRequestStatus status = StatusOf(routine);
    // Until the attempt says otherwise, a repeat waits for the next gesture or the interval.
    GateOf(routine) = RetryGate{_dragGesture, _clock.RealtimeSinceStartup() + RetryIntervalSeconds};
    SetIsRequestInProgress(true);
    // Cancel drops the source, so the first attempt after it needs a new one.
    if (!_cancellationTokenSource)
        _cancellationTokenSource = std::make_unique<Platform::CancellationTokenSource>();
    const Platform::CancellationToken token = _cancellationTokenSource->Token();
    bool retry = true;
    try {
        Platform::Task<UnlockRequestStatus> unlocking = TryUnlockEpisode(episode, status, token);
        const UnlockRequestStatus before = status;
        status = co_await unlocking;
        if (lifetime.IsCancellationRequested())
            co_return;
        // A silent attempt that stayed in None without appending is the one that repeats.
        retry = before == UnlockRequestStatus::None && status == UnlockRequestStatus::None &&
                !_toonResourceWrapper.IsEpisodeLoaded(episode->id);
    } catch (const std::exception& exception) {
        if (lifetime.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Unexpected exception during the episode unlock, message = ") + exception.what(),
                         LogChannel);
        // Read again rather than kept from the start, since Cancel or an append may have reset it
        // during the wait.
        status = StatusOf(routine);
    }
    // After a refused silent attempt the cleared gate lets the stronger drag open the popup within
    // the same gesture, without waiting out the interval.
    if (!retry)
        GateOf(routine) = RetryGate{};
    SetIsRequestInProgress(false);
    StatusOf(routine) = status;
}

// Does the step that belongs to the given status and returns the status to store. From None it
// tries silently, and only Fail moves up to SilentRequestUnsuccessful; Success and Retry both stay
// at None. From SilentRequestUnsuccessful it fetches the access data and shows the popup.
Platform::Task<ReadPageAutoUnlockController::UnlockRequestStatus>
ReadPageAutoUnlockController::TryUnlockEpisode(std::shared_ptr<Protocol::EpisodeResource> episode,
                                               UnlockRequestStatus status, Platform::CancellationToken token)
{
    switch (status) {
    case UnlockRequestStatus::None: {
        Platform::Task<UnlockRequestResult> unlocking = TryUnlockSilently(episode, token);
        const UnlockRequestResult result = co_await unlocking;
        // None matches the reset made by Cancel, so a late result cannot bring the old status
        // back.
        if (token.IsCancellationRequested())
            co_return UnlockRequestStatus::None;
        co_return result == UnlockRequestResult::Fail ? UnlockRequestStatus::SilentRequestUnsuccessful
                                                      : UnlockRequestStatus::None;
    }
    case UnlockRequestStatus::SilentRequestUnsuccessful: {
        // An owning copy keeps the title alive across the wait, even if the wrapper is given
        // another one meanwhile.
        const std::shared_ptr<Protocol::ToonResource> toon = _toonResourceWrapper.GetToonResource();
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
            _toonsAccessManager.GetToonAccess(toon->id, false, token);
        std::shared_ptr<Protocol::ToonAccessData> access;
        try {
            access = co_await fetching;
        } catch (const Platform::OperationCanceledException&) {
            // A cancelled fetch is no failure and starts over at None; other exceptions pass on to
            // RunAttempt, which logs them.
            co_return UnlockRequestStatus::None;
        }
        if (token.IsCancellationRequested())
            co_return UnlockRequestStatus::None;
        _popupHelper.ShowUnlockPopup(toon, episode, access, false);
        co_return UnlockRequestStatus::UnlockPopupShown;
    }
    // The popup is shown once, so the status is handed back unchanged.
    case UnlockRequestStatus::UnlockPopupShown:
        break;
    }
    co_return status;
}

// Makes the episode available without asking the user. Fail means the silent way is closed (no
// price, too few coins or a refused purchase) and leads on to the popup. Retry covers passing
// trouble such as no connection, cancellation or an exception, and leaves the silent attempt to be
// repeated.
Platform::Task<ReadPageAutoUnlockController::UnlockRequestResult>
ReadPageAutoUnlockController::TryUnlockSilently(std::shared_ptr<Protocol::EpisodeResource> episode,
                                                Platform::CancellationToken token)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    // An unset source counts as being connected.
    if (_sources.hasAnyConnection && !_sources.hasAnyConnection())
        co_return UnlockRequestResult::Retry;
    try {
        // Read once before waiting, so the fetch and the purchase concern the same title.
        const int toonId = _toonResourceWrapper.ToonId();
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
            _toonsAccessManager.GetToonAccess(toonId, true, token);
        const std::shared_ptr<Protocol::ToonAccessData> access = co_await fetching;
        if (lifetime.IsCancellationRequested() || !access || token.IsCancellationRequested())
            co_return UnlockRequestResult::Retry;
        const Protocol::EpisodeAccessData* episodeAccess =
            _toonsAccessManager.GetEpisodeAccessData(*access, episode->id);
        // Kept for the analytics event: the access entry goes away with the refreshed data.
        const std::optional<Protocol::EpisodeAccessData> accessBefore =
            episodeAccess ? std::optional<Protocol::EpisodeAccessData>(*episodeAccess) : std::nullopt;
        bool unlocked = false;
        // A missing access entry is treated like a locked episode. One that is already open skips
        // the purchase and goes straight to the append.
        if (!accessBefore || !accessBefore->hasAccess) {
            // Only the access flag opens an episode; a title without a price cannot be bought here.
            if (!access->episodePrice)
                co_return UnlockRequestResult::Fail;
            const int balance = _sources.balance ? _sources.balance() : 0;
            // A balance equal to the price is enough: at a price of 3, 3 coins go on to the
            // purchase and 2 fail. An unset balance source counts as 0.
            if (balance < *access->episodePrice)
                co_return UnlockRequestResult::Fail;
            Platform::Task<bool> buying =
                _toonsAccessManager.UnlockEpisodeSilently(toonId, episode->id, Commerce::AccessType::Coins);
            const bool ok = co_await buying;
            // A reload began meanwhile: it shows the episode's new state itself.
            if (lifetime.IsCancellationRequested() || token.IsCancellationRequested())
                co_return UnlockRequestResult::Retry;
            if (!ok)
                co_return UnlockRequestResult::Fail;
            // Separates a purchase made here from an episode that was already open; only the
            // purchase is reported below.
            unlocked = true;
        }
        Platform::Task<bool> appending = TryRequestAndAppendEpisode(episode->id);
        const bool appended = co_await appending;
        if (lifetime.IsCancellationRequested())
            co_return UnlockRequestResult::Retry;
        // Another append was running: the episode is open now, so a later drag appends it.
        if (!appended)
            co_return UnlockRequestResult::Retry;
        if (unlocked)
            _autoUnlockService.SendAutoUnlockEpisodeEvent(*episode, accessBefore ? &*accessBefore : nullptr,
                                                          _requestController.GetContentVersion(episode->id));
        co_return UnlockRequestResult::Success;
    } catch (const Platform::OperationCanceledException&) {
        // Caught apart from other exceptions so that a cancellation is not logged as an error.
        co_return UnlockRequestResult::Retry;
    } catch (const std::exception& exception) {
        if (!lifetime.IsCancellationRequested())
            Vessik::LogError("Unable to load episode, episodeId = " + std::to_string(episode->id) +
                                 ", reason = " + exception.what(),
                             LogChannel);
    }
    co_return UnlockRequestResult::Retry;
}

// Drops the result, so the caller cannot tell a refused append from a completed one; an exception
// from the request still reaches it.
Platform::Task<> ReadPageAutoUnlockController::RequestAndAppendEpisode(int episodeId)
{
    Platform::Task<bool> appending = TryRequestAndAppendEpisode(episodeId);
    co_await appending;
}

// Requests the episode's content and then adds it to the loaded run. One append runs at a time: a
// second call is refused with a logged error, not queued.
Platform::Task<bool> ReadPageAutoUnlockController::TryRequestAndAppendEpisode(int episodeId)
{
    if (_isLoadAdditionalEpisodeInProgress) {
        Vessik::LogError("Auto unlock episode request is already in progress", LogChannel);
        co_return false;
    }
    const Platform::CancellationToken lifetime = _lifetime.Token();
    _isLoadAdditionalEpisodeInProgress = true;
    // Looked up before the append, which shifts the neighbours. Only the direction this episode
    // lies in gets its status reset; the other keeps its own.
    const auto previous = _toonResourceWrapper.GetPreviousDownloadableEpisode();
    const auto next = _toonResourceWrapper.GetNextDownloadableEpisode();
    if (previous && previous->id == episodeId)
        _prevEpisodeRequestStatus = UnlockRequestStatus::None;
    if (next && next->id == episodeId)
        _nextEpisodeRequestStatus = UnlockRequestStatus::None;
    try {
        Platform::Task<> sending = _requestController.SendRequest(episodeId);
        co_await sending;
    } catch (...) {
        // Without clearing the flag, one failed request would block later appends. The exception
        // goes on to the caller.
        if (!lifetime.IsCancellationRequested())
            _isLoadAdditionalEpisodeInProgress = false;
        throw;
    }
    if (lifetime.IsCancellationRequested())
        co_return false;
    _isLoadAdditionalEpisodeInProgress = false;
    // The run has to grow before the list refreshes, so that the refresh finds the new episode.
    _toonResourceWrapper.AppendLoadedEpisode(episodeId);
    _list.ScheduleScrollerUpdateForAutoUnlock();
    co_return true;
}

// Returns both directions to their starting state while subscriptions stay active. With the stored
// progress gone, no attempt starts until a new progress event arrives. The in-progress flags are
// left to the running coroutines, which clear them when they finish.
void ReadPageAutoUnlockController::Cancel()
{
    _nextEpisodeRequestStatus = UnlockRequestStatus::None;
    _prevEpisodeRequestStatus = UnlockRequestStatus::None;
    _nextRetryGate = RetryGate{};
    _prevRetryGate = RetryGate{};
    _readingProgress.reset();
    _lastPosition.reset();
    if (_cancellationTokenSource) {
        _cancellationTokenSource->CancelAndDispose();
        _cancellationTokenSource.reset();
    }
}

// Ends the controller for good: _lifetime is never renewed, and resumed coroutines that see it
// cancelled return without writing to members. The destructor calls this again after an explicit
// Dispose, which is why the source is checked and reset.
void ReadPageAutoUnlockController::Dispose()
{
    if (_cancellationTokenSource) {
        _cancellationTokenSource->CancelAndDispose();
        _cancellationTokenSource.reset();
    }
    _progressChanged.Reset();
    _scrollChanged.Reset();
    _dragBegan.Reset();
    _scrollInProgressChanged.Reset();
    _lifetime.Cancel();
}

void ReadPageAutoUnlockController::SetIsRequestInProgress(bool value)
{
    // Listeners hear only real changes, not a repeated value.
    if (_isRequestInProgress == value)
        return;
    _isRequestInProgress = value;
    _onRequestInProgressStatusChanged.Invoke(value);
}

// Returns a reference so that RunAttempt can write through it. Anything but Next means the
// previous direction, so None has to be ruled out beforehand, as the scroll handler does.
ReadPageAutoUnlockController::UnlockRequestStatus& ReadPageAutoUnlockController::StatusOf(EpisodeLoadRoutine routine)
{
    return routine == EpisodeLoadRoutine::Next ? _nextEpisodeRequestStatus : _prevEpisodeRequestStatus;
}

// Selects by the same rule as StatusOf, which keeps a direction's gate and status together.
ReadPageAutoUnlockController::RetryGate& ReadPageAutoUnlockController::GateOf(EpisodeLoadRoutine routine)
{
    return routine == EpisodeLoadRoutine::Next ? _nextRetryGate : _prevRetryGate;
}

} // namespace Orvane::Reader
