#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Platform::Sdk {

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

const char* ConsentTypeName(ConsentType type);
const char* ConsentStatusName(ConsentStatus status);

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// The app-services SDK's event analytics. Callable from any thread.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {}) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Applies the given statuses; types not in the map keep theirs.
    virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;
};

} // namespace Platform::Sdk
