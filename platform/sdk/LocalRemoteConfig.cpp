/*
 * Keeps three layers of string values: defaults in memory, the last fetched answer and the active
 * values. A successful fetch replaces the fetched snapshot alone, and ActivateAsync then copies it
 * over the active one, which lookups read before the defaults. Both steps write the state file,
 * and the constructor reads it back, so a restart goes on from the same point. The typed readings
 * turn a stored string into a bool, integer or double, with false or zero for text that does not
 * fit.
 */
#include "platform/sdk/LocalRemoteConfig.h"

#include "platform/device/AtomicFile.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/EngineLog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform::Sdk {

namespace {

using nlohmann::json;

// The lambda takes unsigned char because tolower is undefined for the negative values a plain char
// may hold.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Drops what is finer than a millisecond, so a time read back can differ from the saved one by
// less than 1 ms.
long long ToMillis(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// A stored time; one the clock cannot hold (its conversion would overflow) is damage.
std::chrono::system_clock::time_point FromMillis(const json& node)
{
    using std::chrono::system_clock;
    // The clock's longest duration in whole milliseconds, less one. For a 64-bit nanosecond clock
    // that is 9223372036853, so converting back cannot overflow on either side.
    constexpr long long limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(system_clock::duration::max()).count() - 1;
    // Unsigned numbers are compared in their own type first, since one above the signed range
    // would come out of get<long long> as a different number. A value such as 1e300 is parsed as
    // floating point and a quoted number as a string, so both are refused here.
    if (!node.is_number_integer() ||
        (node.is_number_unsigned() && node.get<unsigned long long>() > static_cast<unsigned long long>(limit)))
        throw std::runtime_error("fetch time out of range");
    const long long millis = node.get<long long>();
    if (millis > limit || millis < -limit)
        throw std::runtime_error("fetch time out of range");
    return system_clock::time_point(
        std::chrono::duration_cast<system_clock::duration>(std::chrono::milliseconds(millis)));
}

// The service's answer: {"key": value, ...} or {"entries": {...}}.
std::map<std::string, std::string> ParseValues(const std::string& body)
{
    const json root = json::parse(body);
    // "entries" is unwrapped only when it is an object itself; {"entries": "x"} is read as a plain
    // answer with one key named "entries".
    const json& entries =
        root.is_object() && root.contains("entries") && root["entries"].is_object() ? root["entries"] : root;
    if (!entries.is_object())
        throw std::runtime_error("the answer is not a JSON object");
    std::map<std::string, std::string> values;
    // A string loses its quotes and anything else keeps its JSON text: 30 is stored as "30", true
    // as "true" and null as "null".
    for (const auto& [key, value] : entries.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

} // namespace

// Case is ignored, and text outside this list, such as "2" or an empty string, reads as false.
bool ConfigValue::BooleanValue() const
{
    const std::string text = Lower(StringValue);
    return text == "true" || text == "1" || text == "yes" || text == "on" || text == "y" || text == "t";
}

std::int64_t ConfigValue::LongValue() const
{
    std::int64_t value = 0;
    const char* begin = StringValue.data();
    const char* end = begin + StringValue.size();
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // The whole text has to be a number in range: "12abc" and "2.5" stop before the end, and an
    // empty or overflowing text sets the error, so all of them give 0.
    return error == std::errc() && ptr == end ? value : 0;
}

double ConfigValue::DoubleValue() const
{
    // strtod reads the C locale, which the app never changes; trailing text makes it no number.
    if (StringValue.empty())
        return 0.0;
    char* end = nullptr;
    const double value = std::strtod(StringValue.c_str(), &end);
    // "12abc" stops after 12 and gives 0. Unlike LongValue, leading spaces are accepted, and a
    // number too large for a double comes back as infinity.
    return end == StringValue.c_str() + StringValue.size() ? value : 0.0;
}

// The client is held by reference and must outlive this object. The state is loaded here, so
// activated values can be read before the first fetch.
LocalRemoteConfig::LocalRemoteConfig(HttpClient& http, std::filesystem::path stateFile, std::string fetchUrl,
                                     Clock clock)
    : _http(http), _stateFile(std::move(stateFile)), _fetchUrl(std::move(fetchUrl)), _clock(std::move(clock))
{
    LoadState();
}

std::chrono::system_clock::time_point LocalRemoteConfig::Now() const
{
    return _clock ? _clock() : std::chrono::system_clock::now();
}

void LocalRemoteConfig::LoadState()
{
    // No content leaves the snapshots empty without an error, as on a first start.
    const auto content = ReadWholeFile(_stateFile);
    if (!content)
        return;
    try {
        const json root = json::parse(*content);
        const auto readSnapshot = [](const json& node) {
            Snapshot snapshot;
            snapshot.values = node.at("values").get<std::map<std::string, std::string>>();
            snapshot.fetchTime = FromMillis(node.at("fetchTime"));
            return snapshot;
        };
        Snapshot active = readSnapshot(root.at("active"));
        std::optional<Snapshot> fetched;
        if (root.contains("fetched") && !root["fetched"].is_null())
            fetched = readSnapshot(root["fetched"]);
        // Both snapshots are parsed before either member is set, so damage in one of them drops
        // both and never pairs new values with missing ones.
        _active = std::move(active);
        _fetched = std::move(fetched);
        _fetchedIsActive = root.value("fetchedIsActive", false);
        // Info reports the kept fetch as a success, so a restart does not look as if nothing had
        // been fetched.
        if (_fetched) {
            _info.FetchTime = _fetched->fetchTime;
            _info.LastFetchStatus = Sdk::LastFetchStatus::Success;
        }
    } catch (const std::exception& e) {
        EngineLog::LogError(std::string("Unable to read the remote configuration state, starting without it: ") +
                            e.what());
    }
}

void LocalRemoteConfig::SaveState() const
{
    const auto writeSnapshot = [](const Snapshot& snapshot) {
        return json{{"values", snapshot.values}, {"fetchTime", ToMillis(snapshot.fetchTime)}};
    };
    // With nothing fetched yet, "fetched" is written as null, which LoadState takes as no
    // snapshot.
    const json root = {{"active", writeSnapshot(_active)},
                       {"fetched", _fetched ? writeSnapshot(*_fetched) : json()},
                       {"fetchedIsActive", _fetchedIsActive}};
    std::string error;
    // A failed save is logged and the values in memory stay in use. Mode 0600 limits the file to
    // its owner.
    if (!WriteFileAtomically(_stateFile, root.dump(1), 0600, &error))
        EngineLog::LogError("Unable to save the remote configuration state: " + error);
}

Task<> LocalRemoteConfig::SetConfigSettingsAsync(ConfigSettings settings)
{
    _settings = settings;
    return Task<>::CompletedTask();
}

Task<> LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults)
{
    _defaults = std::move(defaults);
    return Task<>::CompletedTask();
}

Task<> LocalRemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration)
{
    return Fetch(cacheExpiration);
}

// Members are used again after the wait, so the object must outlive a pending fetch. Each throw
// here comes after the status and reason are set, so Info already tells the failure when the task
// faults.
Task<> LocalRemoteConfig::Fetch(std::chrono::milliseconds cacheExpiration)
{
    const auto now = Now();
    // The age must be strictly below the limit: with 6 h a fetch 5 h old is reused, while with 0
    // ms one made at this very moment is not.
    if (_fetched && now - _fetched->fetchTime < cacheExpiration) {
        _info.LastFetchStatus = Sdk::LastFetchStatus::Success;
        co_return;
    }
    if (_fetchUrl.empty()) {
        _info.LastFetchStatus = Sdk::LastFetchStatus::Failure;
        _info.LastFetchFailureReason = Sdk::FetchFailureReason::Error;
        throw std::runtime_error("no remote configuration service is configured");
    }
    HttpRequest request = HttpRequest::Get(_fetchUrl);
    request.headers.Add("Accept", "application/json");
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(_settings.FetchTimeoutInMilliseconds));
    request.requestTimeout = timeout;
    // Connecting may not take longer than the whole request is allowed to.
    request.connectTimeout = std::min(timeout, HttpClient::ConnectTimeout());
    // Counted before sending, so a request that fails counts too.
    ++_fetchRequests;
    _info.LastFetchStatus = Sdk::LastFetchStatus::Pending;
    Task<HttpResponse> sending = _http.Send(std::move(request));
    const HttpResponse response = co_await sending;

    std::string failure;
    std::map<std::string, std::string> values;
    if (!response.HasResponse()) {
        failure = "no answer from the remote configuration service: " + response.error;
    } else if (response.status == 429) {
        // Throttling has its own reason, so it throws here and does not go through the shared
        // failure path below.
        _info.LastFetchStatus = Sdk::LastFetchStatus::Failure;
        _info.LastFetchFailureReason = Sdk::FetchFailureReason::Throttled;
        throw std::runtime_error("the remote configuration service throttled the fetch");
    } else if (!response.IsSuccessStatus()) {
        failure = "the remote configuration service answered " + std::to_string(response.status);
    } else {
        try {
            values = ParseValues(response.BodyText());
        } catch (const std::exception& e) {
            failure = std::string("the remote configuration answer is not usable: ") + e.what();
        }
    }
    // The snapshots and the state file stay untouched on failure, so an earlier answer can still
    // be activated and keeps its age.
    if (!failure.empty()) {
        _info.LastFetchStatus = Sdk::LastFetchStatus::Failure;
        _info.LastFetchFailureReason = Sdk::FetchFailureReason::Error;
        throw std::runtime_error(failure);
    }
    // Stamped when the answer is in, not with the time read at the start, so the wait does not add
    // to its age.
    _fetched = Snapshot{std::move(values), Now()};
    // A new answer counts as not yet active even if its values are the same, so the next
    // activation returns true.
    _fetchedIsActive = false;
    _info.LastFetchStatus = Sdk::LastFetchStatus::Success;
    _info.FetchTime = _fetched->fetchTime;
    SaveState();
}

Task<bool> LocalRemoteConfig::ActivateAsync()
{
    if (!_fetched || _fetchedIsActive)
        return Task<bool>::FromResult(false);
    // Copied and not moved, because the cache check still needs the fetched snapshot and SaveState
    // writes it. The whole set is replaced, so a key the new answer lacks falls back to its
    // default.
    _active = *_fetched;
    _fetchedIsActive = true;
    SaveState();
    return Task<bool>::FromResult(true);
}

// An active value wins over a default even when it is an empty string.
ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const
{
    if (const auto it = _active.values.find(key); it != _active.values.end())
        return {it->second, ValueSource::RemoteValue};
    if (const auto it = _defaults.find(key); it != _defaults.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

std::map<std::string, ConfigValue> LocalRemoteConfig::GetAll() const
{
    std::map<std::string, ConfigValue> all;
    // Defaults go in first so that active values of the same key overwrite them, the same
    // precedence as in GetValue.
    for (const auto& [key, value] : _defaults)
        all[key] = {value, ValueSource::DefaultValue};
    for (const auto& [key, value] : _active.values)
        all[key] = {value, ValueSource::RemoteValue};
    return all;
}

} // namespace Platform::Sdk
