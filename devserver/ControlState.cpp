#include "devserver/ControlState.h"

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"

namespace Quillora::DevServer {

FaultRule FaultRule::FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw ApiError(400, "A fault must be a JSON object.");
    FaultRule rule;
    try {
        rule.pathPattern = json.at("path").get<std::string>();
        rule.method = json.value("method", std::string());
        if (json.contains("status"))
            rule.status = json.at("status").get<int>();
        rule.delayMs = json.value("delay_ms", 0);
        rule.drop = json.value("drop", false);
        rule.malformed = json.value("malformed", false);
        rule.minAppVersion = json.value("min_app_version", std::string());
        if (json.contains("times"))
            rule.times = json.at("times").get<int>();
    } catch (const nlohmann::json::exception& e) {
        throw ApiError(400, std::string("Invalid fault: ") + e.what());
    }
    if (rule.pathPattern.empty())
        throw ApiError(400, "A fault needs a non-empty \"path\" pattern.");
    if (rule.status && (*rule.status < 100 || *rule.status > 599))
        throw ApiError(400, "A fault status must be between 100 and 599.");
    if (rule.delayMs < 0 || rule.delayMs > 60000)
        throw ApiError(400, "A fault delay must be between 0 and 60000 ms.");
    if (rule.times && *rule.times < 1)
        throw ApiError(400, "A fault's \"times\" must be at least 1.");
    return rule;
}

nlohmann::json FaultRule::ToJson() const
{
    nlohmann::json json{{"path", pathPattern}, {"delay_ms", delayMs}, {"drop", drop}, {"malformed", malformed}};
    if (!method.empty())
        json["method"] = method;
    if (status)
        json["status"] = *status;
    if (!minAppVersion.empty())
        json["min_app_version"] = minAppVersion;
    if (times)
        json["times"] = *times;
    return json;
}

void ControlState::AddFault(FaultRule rule)
{
    std::lock_guard lock(_mutex);
    _faults.push_back(std::move(rule));
}

void ControlState::ClearFaults()
{
    std::lock_guard lock(_mutex);
    _faults.clear();
}

std::vector<FaultRule> ControlState::Faults() const
{
    std::lock_guard lock(_mutex);
    return _faults;
}

std::optional<FaultRule> ControlState::TakeFault(const std::string& method, const std::string& path)
{
    std::lock_guard lock(_mutex);
    for (auto it = _faults.begin(); it != _faults.end(); ++it) {
        if (!it->method.empty() && it->method != method)
            continue;
        if (!HttpHelpers::GlobMatch(it->pathPattern, path))
            continue;
        FaultRule taken = *it;
        if (it->times && --*it->times == 0)
            _faults.erase(it);
        return taken;
    }
    return std::nullopt;
}

void ControlState::Log(LoggedRequest entry)
{
    std::lock_guard lock(_mutex);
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
    std::lock_guard lock(_mutex);
    _faults.clear();
    _requests.clear();
}

} // namespace Quillora::DevServer
