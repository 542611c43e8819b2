#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillora::DevServer {

// The two roots the server answers on, each on its own port.
inline constexpr const char* ContentRoot = "content";
inline constexpr const char* CommunityRoot = "community";

// One injected fault: applies to requests of root `root` whose path matches `pathPattern`
// ('*' matches any run of characters) and, when set, whose method equals `method`.
struct FaultRule {
    std::string root = ContentRoot; // ContentRoot or CommunityRoot
    std::string pathPattern;
    std::string method; // empty: any method
    std::optional<int> status; // answer with this status instead of the real handler
    int delayMs = 0; // wait before answering
    bool drop = false; // close the connection without a complete response
    bool malformed = false; // answer 200 with a body that is not JSON
    std::optional<nlohmann::json> body; // answer this JSON (status `status`, else 200) instead of the real one
    std::optional<int> truncate; // the real answer with its body cut to this many bytes
    std::optional<int> bytesPerSecond; // the answer's body goes out at this pace
    std::string minAppVersion; // add "x-min-app-version" to the answer
    std::optional<int> times; // how many requests it applies to; none: until cleared
    bool hold = false; // keep the request waiting until the held requests are released
    uint64_t releasesWhenTaken = 0; // the release count when a request took the rule

    static FaultRule FromJson(const nlohmann::json& json); // throws ApiError on bad input
    nlohmann::json ToJson() const;
};

struct LoggedRequest {
    int64_t sequence = 0;
    std::string root = ContentRoot;
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int status = 0;
};

// Test controls: injected faults and the log of API requests. Thread-safe.
class ControlState {
public:
    void AddFault(FaultRule rule);
    void ClearFaults();
    std::vector<FaultRule> Faults() const;
    // The first rule matching the request, consuming one of its uses.
    std::optional<FaultRule> TakeFault(const std::string& root, const std::string& method, const std::string& path);
    // Lets every request a "hold" rule keeps waiting go on; clearing the faults does too.
    void ReleaseHeld();
    // Waits until the held requests are released after `taken` was taken, or until `stopping`.
    void WaitUntilReleased(const FaultRule& taken, const std::atomic<bool>& stopping);

    void Log(LoggedRequest entry);
    std::vector<LoggedRequest> Requests() const;
    void ClearRequests();

    void Reset();

    // The page size of the episode lists when a request gives none.
    void SetDefaultPerPage(int perPage);
    int DefaultPerPage() const;
    // Fields written over a title's JSON until the next reset.
    void SetToonFields(int toonId, nlohmann::json fields);
    std::optional<nlohmann::json> ToonFields(int toonId) const;
    // The "data" document "/v1/blocks" answers instead of its own until the next reset.
    void SetBlocksData(nlohmann::json data);
    std::optional<nlohmann::json> BlocksData() const;

    static constexpr size_t MaxLoggedRequests = 2000;
    static constexpr int StandardPerPage = 20;

private:
    mutable std::mutex _mutex;
    std::vector<FaultRule> _faults;
    std::deque<LoggedRequest> _requests;
    std::optional<nlohmann::json> _blocksData;
    int64_t _sequence = 0;
    uint64_t _releases = 0;
    std::condition_variable _released;
    int _defaultPerPage = StandardPerPage;
    std::map<int, nlohmann::json> _toonFields;
};

} // namespace Quillora::DevServer
