#pragma once

#include "src/engagement/EventParameter.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform {
class DeviceInfo;
}

namespace Orvane {
namespace Login {
class UserProfile;
}
namespace Network {
class Client;
}
namespace StorageSystem {
class AppPreferences;
}
} // namespace Orvane

namespace Orvane::Analytics {

// The parameters that describe the user, the device and the back end's analytics headers,
// read when an event is delivered.
class CommonParameters {
public:
    static constexpr std::string_view LogChannel = "AnalyticsController";
    // Above this many parameters the app-services analytics drops the removable ones.
    static constexpr std::size_t MaxParameters = 25;

    CommonParameters(const Platform::DeviceInfo& device, StorageSystem::AppPreferences& preferences)
        : _device(device), _preferences(preferences)
    {
    }

    // Appends the common parameters to the list; without a profile only those of the device.
    void BuildStandardParameters(const Login::UserProfile* userProfile, const Network::Client& client,
                                 std::vector<EventParameter>& parameters) const;
    // Removes the parameters that may go when a list is too long ("cf_ray_id" only).
    static void RemoveExtraParameters(std::vector<EventParameter>& parameters);
    static bool IsParameterCanBeRemoved(const EventParameter& parameter);
    // Appends the Unix-seconds value as "yyyy-MM-dd HH:mm:ss UTC", only when present.
    static void TryAddParameter(std::string_view parameterName, std::optional<std::int64_t> unixSeconds,
                                std::vector<EventParameter>& parameters);
    // Seconds rounded to 2 decimals, halves to even.
    static double RoundSeconds(double seconds);

private:
    const Platform::DeviceInfo& _device;
    StorageSystem::AppPreferences& _preferences;
};

} // namespace Orvane::Analytics
