/*
 * Forwards calls on the links to the services behind them. Nothing is cached: each call looks its
 * target up in the container again, so a link holds no state beyond the container reference, and a
 * call can be what first builds the target.
 */
#include "app/startup/LateLinks.h"

#include "platform/device/DeviceInfo.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/storage/AppPreferences.h"

namespace Orvane::Startup {

std::optional<std::string> AuthLink::Token() const
{
    return Target<Login::AuthService>().Token();
}

std::optional<std::string> AuthLink::Id() const
{
    return Target<Login::AuthService>().Id();
}

std::string AuthLink::GetDeviceUniqueId() const
{
    // Calls the static function with only the device and the preferences. Going through
    // Target<Login::AuthService>() would resolve the client again while it is still being built.
    return Login::AuthService::GetDeviceUniqueId(Target<Platform::DeviceInfo>().DeviceUniqueIdentifier(),
                                                 Target<StorageSystem::AppPreferences>());
}

Platform::Event<>& ProfileLink::OnUserChanged()
{
    return Target<Login::UserProfile>().OnUserChanged();
}

int ProfileLink::GetCurrentUserId() const
{
    return Target<Login::UserProfile>().Id();
}

void AnalyticsLink::SendEvent(std::string_view name, Analytics::AnalyticsOptions options, bool isClear,
                              const std::vector<Analytics::EventParameter>& parameters)
{
    Target<Analytics::IAnalyticsController>().SendEvent(name, options, isClear, parameters);
}

std::string AttributionLink::AppsflyerId() const
{
    return Target<Analytics::IAppsFlyerManager>().AppsflyerId();
}

bool AttributionLink::TryGetAdvertisingId(std::string& advertisingId)
{
    return Target<Analytics::IAdvertisingIdController>().TryGetAdvertisingId(advertisingId);
}

} // namespace Orvane::Startup
