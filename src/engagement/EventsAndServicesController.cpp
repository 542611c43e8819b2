/*
 * Decides whether an event may go to a given analytics service. The settings are loaded from the
 * remote config on the first question and indexed by service name; the service's filter mode and
 * its list of event ids then give the answer. Whatever the settings do not cover is allowed.
 */
#include "src/engagement/EventsAndServicesController.h"

#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>

namespace Orvane::Analytics {

const std::map<std::string, ServiceSettings, std::less<>>& EventsAndServicesController::Services()
{
    if (_services)
        return *_services;
    // The map is created before the config is read, so a missing config is remembered as an empty
    // map and not asked for again.
    _services.emplace();
    const auto config = _gameBalance.GetConfig<AnalyticEventServicesConfig>(FirebaseNames::AnalyticEventServicesConfig);
    if (config) {
        // A service listed twice keeps its first entry.
        for (const ServiceSettings& settings : config->serviceSettingsDatas)
            _services->emplace(settings.serviceName, settings);
    }
    return *_services;
}

bool EventsAndServicesController::IsEventCanBeSentForService(std::string_view eventId, std::string_view targetService)
{
    const auto& services = Services();
    const auto found = services.find(targetService);
    // A service without settings receives every event.
    if (found == services.end())
        return true;
    return CanBeSendEventWithId(found->second, eventId);
}

bool EventsAndServicesController::CanBeSendEventWithId(const ServiceSettings& settings, std::string_view eventId)
{
    // The whole id is compared, with case. With an empty list, OnlySelected therefore sends
    // nothing and ExceptSelected sends everything.
    const auto listed = [&] {
        return std::find(settings.eventIds.begin(), settings.eventIds.end(), eventId) != settings.eventIds.end();
    };
    switch (settings.filter) {
    case EventsFilter::None:
        return true;
    case EventsFilter::DisableAll:
        return false;
    case EventsFilter::OnlySelected:
        return listed();
    case EventsFilter::ExceptSelected:
        return !listed();
    }
    // Reached only when the filter holds a value outside the four cases, as each of them returns.
    Vessik::LogError("Found event with id " + std::string(eventId) +
                         ", but the filter schema is not supported. Please check your logic. The event will be send "
                         "by default.",
                     LogChannel);
    return true;
}

} // namespace Orvane::Analytics
