/*
 * Keeps the mutable test state of the development server behind one mutex: fault rules, the
 * request log and the overrides that tests set. Rules start as JSON, are checked by FromJson and
 * queue up in the order they were added; a request then takes a copy of the first match, so it can
 * act on the rule without the lock. Held requests wait on a counter of releases instead of a flag,
 * which lets a release reach requests already holding a copy and no later ones. Getters return
 * copies for the same reason: nothing they hand out can change under the caller.
 */
#include "devserver/ControlState.h"

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"

#include <chrono>
#include <limits>

namespace Quillora::DevServer {

namespace {

// A whole-number member within [min, max]; a cast of anything else would wrap or be undefined.
std::optional<int> IntMember(const nlohmann::json& json, const char* name, int min, int max, const std::string& range)
{
    // Absent is not an error here: the caller either keeps the empty optional as "not set" or
    // replaces it with a default.
    if (!json.contains(name))
        return std::nullopt;
    const nlohmann::json& value = json.at(name);
    // A float is refused even when it is whole, so 5.0 fails where 5 passes.
    if (!value.is_number_integer())
        throw ApiError(400, std::string("A fault's \"") + name + "\" must be a whole number.");
    bool inRange;
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would turn
    // into -1 instead of being seen as too large.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        // A negative minimum cast to uint64_t would become huge, so a minimum of 0 or less skips
        // the lower test, which an unsigned number meets anyway.
        inRange = number <= static_cast<uint64_t>(max) && (min <= 0 || number >= static_cast<uint64_t>(min));
    } else {
        const int64_t number = value.get<int64_t>();
        inRange = number >= min && number <= max;
    }
    if (!inRange)
        throw ApiError(400, range);
    return static_cast<int>(value.get<int64_t>());
}

} // namespace

FaultRule FaultRule::FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw ApiError(400, "A fault must be a JSON object.");
    FaultRule rule;
    // A missing "path" or a member of the wrong type makes the JSON library throw; the catch turns
    // that into a 400 for the sender of the rule.
    try {
        rule.root = json.value("root", std::string(ContentRoot));
        rule.pathPattern = json.at("path").get<std::string>();
        rule.method = json.value("method", std::string());
        rule.status = IntMember(json, "status", 100, 599, "A fault status must be between 100 and 599.");
        rule.delayMs =
            IntMember(json, "delay_ms", 0, 60000, "A fault delay must be between 0 and 60000 ms.").value_or(0);
        rule.drop = json.value("drop", false);
        rule.malformed = json.value("malformed", false);
        if (json.contains("body"))
            rule.body = json.at("body");
        rule.truncate = IntMember(json, "truncate", 0, std::numeric_limits<int>::max(),
                                  "A fault's \"truncate\" must be 0 or more bytes.");
        rule.bytesPerSecond = IntMember(json, "bytes_per_second", 100, std::numeric_limits<int>::max(),
                                        "A fault's \"bytes_per_second\" must be at least 100.");
        rule.minAppVersion = json.value("min_app_version", std::string());
        rule.times =
            IntMember(json, "times", 1, std::numeric_limits<int>::max(), "A fault's \"times\" must be at least 1.");
        rule.hold = json.value("hold", false);
    } catch (const nlohmann::json::exception& e) {
        throw ApiError(400, std::string("Invalid fault: ") + e.what());
    }
    if (rule.pathPattern.empty())
        throw ApiError(400, "A fault needs a non-empty \"path\" pattern.");
    // Requests carry one of these two names, so a rule with another root could not match one.
    if (rule.root != ContentRoot && rule.root != CommunityRoot)
        throw ApiError(400, "A fault's \"root\" must be \"content\" or \"community\".");
    return rule;
}

nlohmann::json FaultRule::ToJson() const
{
    // These members are always written; the ones below appear only when set, so an absent member
    // reads the same way in FromJson. The release count is internal and left out.
    nlohmann::json json{
        {"root", root}, {"path", pathPattern}, {"delay_ms", delayMs}, {"drop", drop}, {"malformed", malformed}};
    if (hold)
        json["hold"] = true;
    if (!method.empty())
        json["method"] = method;
    if (status)
        json["status"] = *status;
    if (truncate)
        json["truncate"] = *truncate;
    if (body)
        json["body"] = *body;
    if (bytesPerSecond)
        json["bytes_per_second"] = *bytesPerSecond;
    if (!minAppVersion.empty())
        json["min_app_version"] = minAppVersion;
    if (times)
        json["times"] = *times;
    return json;
}

void ControlState::AddFault(FaultRule rule)
{
    std::lock_guard lock(_mutex);
    // Position is priority: TakeFault searches from the front, so an older rule wins over a newer
    // one that matches the same request.
    _faults.push_back(std::move(rule));
}

void ControlState::ClearFaults()
{
    {
        std::lock_guard lock(_mutex);
        _faults.clear();
        // Requests already held have their own copy of the rule, so emptying the list alone would
        // leave them waiting. The count changes under the lock so that a waiter cannot miss it
        // between its test and its sleep.
        ++_releases;
    }
    _released.notify_all();
}

void ControlState::ReleaseHeld()
{
    {
        std::lock_guard lock(_mutex);
        ++_releases;
    }
    _released.notify_all();
}

// Compares the current count with the one stored in the rule. A rule taken at count 3 waits while
// the count is 3; if a release made it 4 before this call, the request goes on at once. The wait
// gives up the mutex while it sleeps, so other requests and the release itself can get in.
void ControlState::WaitUntilReleased(const FaultRule& taken, const std::atomic<bool>& stopping)
{
    std::unique_lock lock(_mutex);
    // Stopping is a flag of the server's own: look at it now and then.
    while (_releases == taken.releasesWhenTaken && !stopping)
        _released.wait_for(lock, std::chrono::milliseconds(10));
}

std::vector<FaultRule> ControlState::Faults() const
{
    std::lock_guard lock(_mutex);
    return _faults;
}

std::optional<FaultRule> ControlState::TakeFault(const std::string& root, const std::string& method,
                                                 const std::string& path)
{
    std::lock_guard lock(_mutex);
    for (auto it = _faults.begin(); it != _faults.end(); ++it) {
        if (it->root != root || (!it->method.empty() && it->method != method))
            continue;
        if (!HttpHelpers::GlobMatch(it->pathPattern, path))
            continue;
        // Copied before the count goes down or the rule is erased, as both change the stored rule.
        FaultRule taken = *it;
        taken.releasesWhenTaken = _releases;
        // With "times" 2, the first match leaves 1 and the second reaches 0 and removes the rule.
        // A rule without "times" stays.
        if (it->times && --*it->times == 0)
            _faults.erase(it);
        return taken;
    }
    return std::nullopt;
}

void ControlState::Log(LoggedRequest entry)
{
    std::lock_guard lock(_mutex);
    // Numbers start at 1 and go on rising after the log is cleared or reset, so an entry's number
    // is not reused.
    entry.sequence = ++_sequence;
    _requests.push_back(std::move(entry));
    while (_requests.size() > MaxLoggedRequests)
        _requests.pop_front();
}

std::vector<LoggedRequest> ControlState::Requests() const
{
    std::lock_guard lock(_mutex);
    return {_requests.begin(), _requests.end()};
}

void ControlState::ClearRequests()
{
    std::lock_guard lock(_mutex);
    _requests.clear();
}

void ControlState::Reset()
{
    // Must come before the lock below: it locks the same mutex, which a thread cannot lock twice.
    ReleaseHeld();
    std::lock_guard lock(_mutex);
    _faults.clear();
    _requests.clear();
    _defaultPerPage = StandardPerPage;
    _toonFields.clear();
    _blocksData.reset();
}

void ControlState::SetDefaultPerPage(int perPage)
{
    std::lock_guard lock(_mutex);
    _defaultPerPage = perPage;
}

int ControlState::DefaultPerPage() const
{
    std::lock_guard lock(_mutex);
    return _defaultPerPage;
}

void ControlState::SetToonFields(int toonId, nlohmann::json fields)
{
    std::lock_guard lock(_mutex);
    // A title seen for the first time gets a null entry here, which becomes an empty object to
    // merge into.
    nlohmann::json& stored = _toonFields[toonId];
    if (!stored.is_object())
        stored = nlohmann::json::object();
    // Merges at the top level: {"a":1} followed by {"b":2} keeps both, while a repeated key takes
    // the new value whole, nested objects included.
    stored.update(fields);
}

std::optional<nlohmann::json> ControlState::ToonFields(int toonId) const
{
    std::lock_guard lock(_mutex);
    auto found = _toonFields.find(toonId);
    if (found == _toonFields.end())
        return std::nullopt;
    return found->second;
}

void ControlState::SetBlocksData(nlohmann::json data)
{
    std::lock_guard lock(_mutex);
    _blocksData = std::move(data);
}

std::optional<nlohmann::json> ControlState::BlocksData() const
{
    std::lock_guard lock(_mutex);
    return _blocksData;
}

} // namespace Quillora::DevServer
