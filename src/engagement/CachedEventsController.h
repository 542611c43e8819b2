#pragma once

#include "src/engagement/AnalyticsOptions.h"
#include "src/engagement/EventParameter.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {
class ITimeManager;
}

namespace Orvane::Analytics {

class IAnalyticsController;

// An event raised before analytics started, kept to be sent once it has.
struct CachedEvent {
    std::string eventName;
    bool isClear = false;
    AnalyticsOptions options = AnalyticsOptions::All;
    std::vector<EventParameter> parameters;
    bool operator==(const CachedEvent&) const = default;
};

// The queue of events raised before analytics started. It survives the app being sent to the
// background as "Analytics/CachedEvents.json" in the persistent data folder; the next run
// replays that file when it is at most an hour old.
class CachedEventsController {
public:
    static constexpr std::string_view LogChannel = "CachedEventsController";
    static constexpr std::int64_t HourCachedThresholdMs = 3'600'000;
    static constexpr std::string_view FolderName = "Analytics";
    static constexpr std::string_view FileName = "CachedEvents.json";
    // Where a file that could not be read is moved, so that it can be looked at later and
    // neither blocks nor is overwritten by the next save.
    static constexpr std::string_view DamagedFileName = "CachedEvents.damaged.json";

    CachedEventsController(IAnalyticsController& analyticsController, const ITimeManager& timeManager,
                           std::filesystem::path persistentDataPath);

    void CacheEvent(std::string eventName, bool isClear, AnalyticsOptions options,
                    std::vector<EventParameter> parameters);
    // Sends every queued event again through the analytics entry, oldest first.
    void SendCachedEventsIfNeed();
    // Writes the queue, when it holds events, replacing any earlier file; the queue stays.
    void SaveCachedEventsToFileIfExist();

    // The queue, loaded from the file on first use.
    std::deque<CachedEvent>& CachedEventsToSend();
    std::int64_t CurrentTimeStamp() const;

    const std::filesystem::path& FolderPath() const { return _folder; }
    std::filesystem::path FilePath() const { return _folder / FileName; }

    // The file's text for the queue and the time, and back; parsing throws on a damaged text.
    static std::string Serialize(const std::deque<CachedEvent>& events, std::int64_t timestamp);
    static std::deque<CachedEvent> Deserialize(const std::string& text, std::int64_t& timestamp);

private:
    void Load();

    IAnalyticsController& _analyticsController;
    const ITimeManager& _timeManager;
    std::filesystem::path _folder;
    std::optional<std::deque<CachedEvent>> _events;
};

} // namespace Orvane::Analytics
