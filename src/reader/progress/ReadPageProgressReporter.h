#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/Task.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/util/DateTime.h"

namespace Orvane {
class ITimeManager;
}
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::Analytics {
class IEpisodeCompletedAttribution;
class IProgressUpdateAnalytics;
} // namespace Orvane::Analytics

namespace Orvane::Reader {

class ToonReadingProgressService;

// One reading position: the episode, its content index and the normalised progress.
struct ReadingPosition {
    std::shared_ptr<Protocol::EpisodeResource> episode;
    int position = 0;
    float progress = 0.0f;

    // The same episode object, position and exactly the same progress.
    bool operator==(const ReadingPosition& other) const
    {
        return episode == other.episode && position == other.position && progress == other.progress;
    }
};

// Uploads the reader's position and sends "progress_update_mobile" with each upload. Uploads
// go one at a time: while one is in flight the newest position of each episode waits and goes
// when it ends, so an older position never lands after a newer one. A failed upload is kept
// and sent again at the next trigger. It outlives the reader screen while uploads remain, so
// the last position still reaches the server after the screen closed.
class ReadPageProgressReporter : public std::enable_shared_from_this<ReadPageProgressReporter> {
public:
    static constexpr std::string_view LogChannel = "ReadPageProgressController";

    struct Settings {
        float requestSendCooldownSeconds = 10.0f;
        float completeProgressThreshold = 0.97f;
    };

    ReadPageProgressReporter(ITimeManager& timeManager, Protocol::IGameClient& client,
                             Analytics::IProgressUpdateAnalytics* analytics,
                             Analytics::IEpisodeCompletedAttribution* completedAttribution,
                             ToonReadingProgressService& readingProgressService, Settings settings);

    // The loaded title (every full reload): resets the reading time and the once-per-load
    // "complete_date" and warms the server progress cache that it needs.
    void SetLoadedToon(std::shared_ptr<Protocol::ToonResource> toon);
    void AddReadingTime(float seconds) { _timeSinceStartReadingSeconds += seconds; }

    // A dispatched position; sent when the cool-down allows.
    void OnReadingProgressChanged(ReadingPosition position, bool jumpInProgress);
    // Sends the latest position now, regardless of the cool-down.
    void SendProgress();

    const ReadingPosition& LastSentProgress() const { return _lastSentProgress; }
    bool RequestInProgress() const { return _inFlight.has_value(); }

private:
    struct Upload {
        ReadingPosition position;
        std::shared_ptr<Protocol::ToonResource> toon;
    };

    // The server holds the position, or will once the uploads under way have gone out.
    bool IsKnown(const ReadingPosition& position) const;
    // An upload of the position's episode waits.
    bool HasWaiting(const ReadingPosition& position) const;
    void Enqueue(const ReadingPosition& position);
    void Pump();
    void SendProgressUpdateEvent(const Upload& upload);
    static Platform::Task<> SendRequestAsync(std::shared_ptr<ReadPageProgressReporter> self, Upload upload);

    ITimeManager& _timeManager;
    Protocol::IGameClient& _networkClient;
    Analytics::IProgressUpdateAnalytics* _analyticsController;
    Analytics::IEpisodeCompletedAttribution* _completedAttribution;
    ToonReadingProgressService& _readingProgressService;
    Settings _settings;

    std::shared_ptr<Protocol::ToonResource> _toon;
    DateTime _nextRequestSendTimeStamp;
    float _timeSinceStartReadingSeconds = 0.0f;
    bool _completeDateSent = false;
    // The last position the server confirmed.
    ReadingPosition _lastSentProgress;
    ReadingPosition _currentProgress;
    // The title that was loaded when the current position was dispatched.
    std::shared_ptr<Protocol::ToonResource> _currentToon;
    std::optional<Upload> _inFlight;
    // At most one per episode, oldest first.
    std::vector<Upload> _waiting;
    // Failed uploads, sent again at the next trigger rather than at once.
    std::vector<Upload> _failed;
};

} // namespace Orvane::Reader
