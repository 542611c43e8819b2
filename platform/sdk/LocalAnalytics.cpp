/*
 * Turns analytics calls into JSON entries for a file written in the background, and keeps the
 * consent state that events are stamped with. The mutex guards the consent map alone; entries are
 * appended after it is released, so two threads may append in another order than they took the
 * lock.
 */
#include "platform/sdk/LocalAnalytics.h"

namespace Platform::Sdk {

const char* ConsentTypeName(ConsentType type)
{
    switch (type) {
    case ConsentType::AdStorage:
        return "AdStorage";
    case ConsentType::AnalyticsStorage:
        return "AnalyticsStorage";
    case ConsentType::AdUserData:
        return "AdUserData";
    case ConsentType::AdPersonalization:
        return "AdPersonalization";
    }
    return "Unknown";
}

const char* ConsentStatusName(ConsentStatus status)
{
    return status == ConsentStatus::Granted ? "Granted" : "Denied";
}

// Enters all four types, so GetConsent finds each of them with at() and ConsentJson lists them all
// from the first event on.
LocalAnalytics::LocalAnalytics(std::filesystem::path file) : _file(std::move(file), JsonLinesWrite::Background)
{
    for (ConsentType type : {ConsentType::AdStorage, ConsentType::AnalyticsStorage, ConsentType::AdUserData,
                             ConsentType::AdPersonalization})
        _consent[type] = ConsentStatus::Granted;
}

// Takes no lock: the caller must hold _mutex. Locking here would deadlock, as std::mutex is not
// recursive and the callers already own it.
nlohmann::json LocalAnalytics::ConsentJson() const
{
    nlohmann::json consent = nlohmann::json::object();
    for (const auto& [type, status] : _consent)
        consent[ConsentTypeName(type)] = ConsentStatusName(status);
    return consent;
}

void LocalAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    nlohmann::json params = nlohmann::json::object();
    // The visit stores each value in its own type, so a number stays a JSON number and is not
    // turned into text.
    for (const auto& parameter : parameters)
        std::visit([&params, &parameter](const auto& v) { params[parameter.first] = v; }, parameter.second);
    nlohmann::json entry = nlohmann::json::object();
    entry["kind"] = "event";
    entry["name"] = name;
    // Assigned, not listed in braces: an initializer list would copy the parameters.
    entry["params"] = std::move(params);
    {
        std::lock_guard lock(_mutex);
        entry["consent"] = ConsentJson();
    }
    _file.Append(std::move(entry));
}

void LocalAnalytics::SetUserId(const std::string& userId)
{
    _file.Append({{"kind", "user_id"}, {"userId", userId}});
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value)
{
    _file.Append({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void LocalAnalytics::SetConsent(const std::map<ConsentType, ConsentStatus>& consent)
{
    nlohmann::json state;
    {
        std::lock_guard lock(_mutex);
        // Merges into the state: a type missing from the argument keeps its status, and the line
        // written below shows the full result.
        for (const auto& [type, status] : consent)
            _consent[type] = status;
        state = ConsentJson();
    }
    _file.Append({{"kind", "consent"}, {"consent", std::move(state)}});
}

ConsentStatus LocalAnalytics::GetConsent(ConsentType type) const
{
    std::lock_guard lock(_mutex);
    return _consent.at(type);
}

} // namespace Platform::Sdk
