/*
 * Holds analytics events in a queue in memory and carries them over to a later run through a JSON
 * file. The first access to the queue reads that file, so restored events stand ahead of new ones,
 * and then deletes it or, when it is damaged, moves it aside. Saving writes the whole queue with
 * the current time and leaves it in memory; sending empties it through the analytics controller.
 * Serialize and Deserialize define the file's shape and have to change together.
 */
#include "src/engagement/CachedEventsController.h"

#include "platform/device/AtomicFile.h"
#include "platform/runtime/LogText.h"
#include "src/core/json/DateTimeFormats.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/engagement/IAnalyticsController.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <system_error>

namespace Orvane::Analytics {

namespace {

// The JSON keeps the value but not its exact type: an enum is stored as its number, a date as ISO
// 8601 text and a float as a double. std::visit needs an overload for each alternative EventValue
// can hold.
nlohmann::json ValueToJson(const EventValue& value)
{
    struct Visitor {
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(const std::string& text) const { return text; }
        nlohmann::json operator()(std::int32_t number) const { return number; }
        nlohmann::json operator()(std::int64_t number) const { return number; }
        nlohmann::json operator()(double number) const { return number; }
        nlohmann::json operator()(float number) const { return static_cast<double>(number); }
        nlohmann::json operator()(bool flag) const { return flag; }
        nlohmann::json operator()(DateTime dateTime) const { return Json::DateTimeFormats::FormatIso8601(dateTime); }
        nlohmann::json operator()(const EnumValue& value) const { return value.number; }
    };
    return std::visit(Visitor{}, value.Value());
}

// Values come back as a JSON reader yields them: whole numbers as 64-bit integers, other
// numbers as doubles, text that reads as a date as a date-time.
EventValue ValueFromJson(const nlohmann::json& json)
{
    if (json.is_null())
        return nullptr;
    if (json.is_boolean())
        return json.get<bool>();
    // Tested before is_number_integer, which is also true for unsigned numbers. The parser stores
    // a non-negative whole number as unsigned, so 3 is read here and -3 by the next test.
    if (json.is_number_unsigned())
        return static_cast<long long>(json.get<std::uint64_t>());
    if (json.is_number_integer())
        return static_cast<long long>(json.get<std::int64_t>());
    if (json.is_number_float())
        return json.get<double>();
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if (const auto date = Json::DateTimeFormats::ParseIso8601(text))
            return *date;
        return text;
    }
    // Arrays and objects end here. The exception reaches Load, which then treats the whole file as
    // damaged, not just this one parameter.
    throw std::runtime_error("a parameter value is neither text, number, boolean nor null");
}

} // namespace

// Only works out the folder path; the disk is left alone until the queue is first used.
CachedEventsController::CachedEventsController(IAnalyticsController& analyticsController,
                                               const ITimeManager& timeManager,
                                               std::filesystem::path persistentDataPath)
    : _analyticsController(analyticsController), _timeManager(timeManager), _folder(persistentDataPath / FolderName)
{
}

std::int64_t CachedEventsController::CurrentTimeStamp() const
{
    return DateExtensions::ToUnixTimeMilliseconds(_timeManager.UtcNow());
}

// An unset optional means the file has not been looked at yet, which differs from a queue that was
// loaded and is empty. The reference is to the live queue, so callers change it directly.
std::deque<CachedEvent>& CachedEventsController::CachedEventsToSend()
{
    if (!_events)
        Load();
    return *_events;
}

void CachedEventsController::Load()
{
    // Set before anything can fail, so a missing or damaged file leaves an empty queue and is not
    // tried again by this object.
    _events.emplace();
    std::error_code ec;
    if (!std::filesystem::is_directory(_folder, ec))
        return;
    const std::filesystem::path file = FilePath();
    if (std::filesystem::exists(file, ec)) {
        try {
            const std::optional<std::string> text = Platform::ReadWholeFile(file);
            if (!text)
                throw std::runtime_error("the file cannot be read");
            std::int64_t timestamp = 0;
            // Parsed into a local first: if an entry halfway through throws, none of the earlier
            // ones reach the queue.
            std::deque<CachedEvent> stored = Deserialize(*text, timestamp);
            // The age counts from the moment of saving, not from each event. At 3,600,000 ms the
            // events are kept, at 3,600,001 they are dropped.
            if (CurrentTimeStamp() - timestamp <= HourCachedThresholdMs)
                *_events = std::move(stored);
            // Removed whether the events were taken or too old, so the same file is not replayed
            // by another run. From here on the restored events exist only in memory until the next
            // save.
            std::filesystem::remove(file, ec);
        } catch (const std::exception& exception) {
            Vessik::LogError("Error while reading CachedEventsStorage. Exception: " +
                                 Platform::ExceptionText(exception),
                             LogChannel);
            // Moving the file frees its name for the next save. The early return skips the folder
            // removal, since the folder now holds the damaged file.
            std::filesystem::rename(file, _folder / DamagedFileName, ec);
            return;
        }
    }
    // Only an empty folder goes: a damaged file set aside earlier stays for inspection.
    std::filesystem::remove(_folder, ec);
}

// Reaching the queue through CachedEventsToSend loads the stored events first, which keeps them
// ahead of this one.
void CachedEventsController::CacheEvent(std::string eventName, bool isClear, AnalyticsOptions options,
                                        std::vector<EventParameter> parameters)
{
    CachedEventsToSend().push_back(CachedEvent{std::move(eventName), isClear, options, std::move(parameters)});
}

void CachedEventsController::SendCachedEventsIfNeed()
{
    std::deque<CachedEvent>& events = CachedEventsToSend();
    while (!events.empty()) {
        // Moved out and popped before sending, so the event stays valid even if the queue changes
        // during the call. An event that SendEvent queued again would keep this loop running, so
        // call this only once the controller has stopped queueing.
        CachedEvent event = std::move(events.front());
        events.pop_front();
        _analyticsController.SendEvent(event.eventName, event.options, event.isClear, event.parameters);
    }
}

void CachedEventsController::SaveCachedEventsToFileIfExist()
{
    // May load the earlier file first, so its recent events become part of what is written instead
    // of being overwritten unread.
    const std::deque<CachedEvent>& events = CachedEventsToSend();
    if (events.empty())
        return;
    std::string error;
    try {
        // Written aside and renamed over the old file, so a crash never leaves half a file.
        if (Platform::WriteFileAtomically(FilePath(), Serialize(events, CurrentTimeStamp()), 0644, &error))
            return;
    } catch (const std::exception& exception) {
        // A failed write and an exception while building the text both end in the single log line
        // below.
        error = exception.what();
    }
    Vessik::LogError("Error while writing CachedEventsStorage. Exception: " + error, LogChannel);
}

// Each event becomes an object with Item1 to Item4: name, isClear flag, options as a number, and a
// list of key and value pairs.
std::string CachedEventsController::Serialize(const std::deque<CachedEvent>& events, std::int64_t timestamp)
{
    nlohmann::json data = nlohmann::json::array();
    for (const CachedEvent& event : events) {
        nlohmann::json parameters = nlohmann::json::array();
        for (const EventParameter& parameter : event.parameters)
            parameters.push_back({{"key", parameter.key}, {"value", ValueToJson(parameter.value)}});
        data.push_back({{"Item1", event.eventName},
                        {"Item2", event.isClear},
                        {"Item3", static_cast<std::int32_t>(event.options)},
                        {"Item4", std::move(parameters)}});
    }
    const nlohmann::json storage{{"timestamp", timestamp}, {"cachedEventsData", std::move(data)}};
    // An indent of -1 gives one compact line. The replace handler puts a replacement character
    // where a string holds invalid UTF-8; the default handler would throw, and the whole queue
    // would go unsaved.
    return storage.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::deque<CachedEvent> CachedEventsController::Deserialize(const std::string& text, std::int64_t& timestamp)
{
    // at() and get() throw on a missing member or one of the wrong kind: the file is damaged.
    const nlohmann::json storage = nlohmann::json::parse(text);
    // Assigned before the events are read, so the caller's variable may already be changed when a
    // later entry throws.
    timestamp = storage.at("timestamp").get<std::int64_t>();
    std::deque<CachedEvent> events;
    for (const nlohmann::json& item : storage.at("cachedEventsData")) {
        CachedEvent event;
        event.eventName = item.at("Item1").get<std::string>();
        event.isClear = item.at("Item2").get<bool>();
        event.options = static_cast<AnalyticsOptions>(item.at("Item3").get<std::int32_t>());
        const nlohmann::json& parameters = item.at("Item4");
        // A null list is accepted as an event without parameters and does not count as damage.
        if (!parameters.is_null()) {
            for (const nlohmann::json& parameter : parameters)
                event.parameters.emplace_back(parameter.at("key").get<std::string>(),
                                              ValueFromJson(parameter.at("value")));
        }
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace Orvane::Analytics
