/*
 * Decides when a reading position goes to the server and keeps the uploads in order. A dispatched
 * position passes the jump, known-position and cool-down checks, joins the waiting list and is
 * taken from there by Pump, which starts a coroutine if none is in flight. The coroutine's end
 * records the position as confirmed or failed and pumps again while others wait. These lists have
 * no lock, so calls and resumed coroutines must share one thread.
 */
#include "src/reader/progress/ReadPageProgressReporter.h"

#include <algorithm>
#include <exception>
#include <string>

#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/time/TimeFormatExtensions.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"
#include "src/engagement/IProgressUpdateAnalytics.h"
#include "src/reader/ToonReadingProgressService.h"

namespace Orvane::Reader {

namespace {

constexpr std::string_view ProgressParameter = "progress";
constexpr std::string_view ReadingTimeParameter = "reading_time_sec";
constexpr std::string_view CompleteDateParameter = "complete_date";

// Compares the objects, not their ids: the same episode loaded again as a new object counts as
// another one.
bool SameEpisode(const ReadingPosition& a, const ReadingPosition& b)
{
    return a.episode == b.episode;
}

} // namespace

ReadPageProgressReporter::ReadPageProgressReporter(ITimeManager& timeManager, Protocol::IGameClient& client,
                                                   Analytics::IProgressUpdateAnalytics* analytics,
                                                   Analytics::IEpisodeCompletedAttribution* completedAttribution,
                                                   ToonReadingProgressService& readingProgressService,
                                                   Settings settings)
    : _timeManager(timeManager), _networkClient(client), _analyticsController(analytics),
      _completedAttribution(completedAttribution), _readingProgressService(readingProgressService), _settings(settings),
      _nextRequestSendTimeStamp(DateTime::MinValue())
{
}

// The current position keeps the title it was dispatched with, as queued uploads do, so a forced
// send right after a reload still uploads under the old title.
void ReadPageProgressReporter::SetLoadedToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    _toon = std::move(toon);
    _completeDateSent = false;
    _timeSinceStartReadingSeconds = 0.0f;
    if (!_toon)
        return;
    // Only fills the cache "complete_date" reads; nobody waits for it.
    Platform::Task<ToonReadingProgressService::Progress> warming =
        _readingProgressService.GetReadingProgressAsync(_toon->id);
}

// Asks the newest holder first: waiting, then in flight, then confirmed. With 3 confirmed and 2 in
// flight, 3 is not known and gets queued again. Failed uploads don't count, so a failed position
// can be given again.
bool ReadPageProgressReporter::IsKnown(const ReadingPosition& position) const
{
    // What the server holds for the episode once the queue has gone out: a confirmed position
    // is not the server's any more when another of the episode is still on its way.
    const auto waiting = std::find_if(_waiting.begin(), _waiting.end(), [&position](const Upload& upload) {
        return SameEpisode(upload.position, position);
    });
    if (waiting != _waiting.end())
        return waiting->position == position;
    if (_inFlight && SameEpisode(_inFlight->position, position))
        return _inFlight->position == position;
    // Just one confirmed position is kept, whatever its episode, so returning to an episode after
    // another one was confirmed uploads its position again.
    return position == _lastSentProgress;
}

void ReadPageProgressReporter::OnReadingProgressChanged(ReadingPosition position, bool jumpInProgress)
{
    // Stored before the checks below, so that SendProgress can later force a position that a jump
    // or the cool-down held back.
    _currentProgress = std::move(position);
    _currentToon = _toon;
    if (jumpInProgress || !_currentProgress.episode || IsKnown(_currentProgress))
        return;
    const DateTime now = _timeManager.Now();
    if (_nextRequestSendTimeStamp > now)
        return;
    // Counted from queueing, not from the answer: 10 s become 10000 ms, and a dispatch at exactly
    // that moment passes. SendProgress neither checks nor moves this time.
    _nextRequestSendTimeStamp =
        now + TimeSpan::FromMilliseconds(static_cast<std::int64_t>(_settings.requestSendCooldownSeconds * 1000.0f));
    Enqueue(_currentProgress);
    Pump();
}

void ReadPageProgressReporter::SendProgress()
{
    if (_currentProgress.episode && !IsKnown(_currentProgress))
        Enqueue(_currentProgress);
    // Runs even when there is nothing new, which gives failed uploads another try.
    Pump();
}

bool ReadPageProgressReporter::HasWaiting(const ReadingPosition& position) const
{
    return std::any_of(_waiting.begin(), _waiting.end(),
                       [&position](const Upload& upload) { return SameEpisode(upload.position, position); });
}

void ReadPageProgressReporter::Enqueue(const ReadingPosition& position)
{
    // A failed upload of this episode is older than the position given now.
    std::erase_if(_failed, [&position](const Upload& upload) { return SameEpisode(upload.position, position); });
    for (Upload& waiting : _waiting) {
        if (SameEpisode(waiting.position, position)) {
            // Overwriting in place keeps the episode's turn and the limit of one waiting upload
            // per episode.
            waiting.position = position;
            waiting.toon = _currentToon;
            return;
        }
    }
    _waiting.push_back({position, _currentToon});
}

// Failed uploads join behind those already waiting, even while one is in flight. One whose episode
// already waits is dropped, because the waiting position is newer.
void ReadPageProgressReporter::Pump()
{
    // Every trigger also carries what failed before.
    for (Upload& failed : _failed)
        if (!HasWaiting(failed.position))
            _waiting.push_back(std::move(failed));
    _failed.clear();
    if (_inFlight || _waiting.empty())
        return;
    Upload next = std::move(_waiting.front());
    _waiting.erase(_waiting.begin());
    // Set before the coroutine starts, because its end resets this field; the other order could
    // leave a finished upload marked as running.
    _inFlight = next;
    Platform::Task<> sending = SendRequestAsync(shared_from_this(), std::move(next));
}

// Takes the reporter and the upload by value, so the coroutine's frame owns both across the wait,
// even if the screen has let go of the reporter.
Platform::Task<> ReadPageProgressReporter::SendRequestAsync(std::shared_ptr<ReadPageProgressReporter> self,
                                                            Upload upload)
{
    const Protocol::EpisodeResource& episode = *upload.position.episode;
    const int toonId = upload.toon ? upload.toon->id : (episode.toon ? episode.toon->id : 0);
    auto request = std::make_shared<Protocol::UpdateProgressRequestV2>(toonId, episode.id);
    request->currentPosition = upload.position.position;
    bool sent = false;
    try {
        // The upload goes first; the event below may fail without touching it.
        Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending = request->SendAsync(self->_networkClient);
        try {
            self->SendProgressUpdateEvent(upload);
        } catch (const std::exception& exception) {
            Logging::Vessik::LogError(std::string("Unable to send the progress event: ") + exception.what(),
                                      LogChannel);
        }
        co_await sending;
        sent = true;
    } catch (...) {
        // Kept below and sent again at the next trigger.
    }
    // Must come before the Pump call below, which starts nothing while an upload is in flight.
    self->_inFlight.reset();
    if (sent) {
        // Per episode the uploads go oldest first, so this is the newest the server holds.
        self->_lastSentProgress = upload.position;
        // The cached server progress is now older than what the server holds.
        self->_readingProgressService.InvalidateCache(toonId);
    } else {
        // When a newer position of the episode already waits, the failed one is dropped.
        if (!self->HasWaiting(upload.position))
            self->_failed.push_back(std::move(upload));
    }
    // Pump would also resend what just failed; that waits for the next trigger.
    if (!self->_waiting.empty()) {
        std::vector<Upload> failed = std::move(self->_failed);
        self->_failed.clear();
        self->Pump();
        self->_failed = std::move(failed);
    }
}

void ReadPageProgressReporter::SendProgressUpdateEvent(const Upload& upload)
{
    const ReadingPosition& position = upload.position;
    if (_analyticsController) {
        std::vector<Analytics::EventParameter> parameters;
        parameters.reserve(3);
        if (upload.toon && (upload.toon->type == "comic" || upload.toon->type == "novel"))
            parameters.emplace_back(ProgressParameter, position.progress);
        parameters.emplace_back(ReadingTimeParameter, _timeSinceStartReadingSeconds);
        const Protocol::EpisodeProgressData* serverProgress = nullptr;
        // With 40 items, index 38 gives 39/40 = 0.975 and passes the default 0.97, while index 37
        // gives 0.95 and doesn't. The lookup must precede the checks of serverProgress, which it
        // fills. If it finds nothing the flag stays unset, so a later upload in this load can
        // still carry the date.
        if (upload.toon && !_completeDateSent && position.progress >= _settings.completeProgressThreshold &&
            _readingProgressService.TryGetEpisodeReadingProgress(upload.toon->id, position.episode, serverProgress) &&
            serverProgress && !serverProgress->isFinished) {
            parameters.emplace_back(CompleteDateParameter,
                                    TimeFormatExtensions::FormatForAnalytics(_timeManager.UtcNow()));
            _completeDateSent = true;
        }
        _analyticsController->SendProgressUpdateEvent(*position.episode, parameters);
    }
    // Gets the progress of each upload, with no threshold applied here.
    if (_completedAttribution)
        _completedAttribution->SendEpisodeCompletedAccumulatedEventIfRequired(position.episode->id, position.progress);
}

} // namespace Orvane::Reader
