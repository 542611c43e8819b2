#pragma once

#include "platform/sdk/IAnalytics.h"
#include "platform/sdk/JsonLinesFile.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace Platform::Sdk {

// Event analytics that keeps what it would send as JSON lines in a file:
// {"time", "kind":"event", "name", "params":{...}, "consent":{...}} and lines of kind "user_id",
// "user_property" and "consent". Every consent type starts Granted, the SDK's default.
// Lines are written by the file's own thread, as the SDK batches its uploads: logging never
// waits for the disk; Flush waits for what was logged. Callable from any thread.
class LocalAnalytics : public IAnalytics {
public:
    explicit LocalAnalytics(std::filesystem::path file);

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override;
    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override;

    ConsentStatus GetConsent(ConsentType type) const;
    const std::filesystem::path& FilePath() const { return _file.FilePath(); }
    void Flush() { _file.Flush(); }

private:
    nlohmann::json ConsentJson() const;

    JsonLinesFile _file;
    mutable std::mutex _mutex;
    std::map<ConsentType, ConsentStatus> _consent;
};

} // namespace Platform::Sdk
