/*
 * Declares the filter that is asked, per event and service, whether to send; its settings are
 * cached on first use.
 */
#pragma once

#include "src/core/config/records/AnalyticEventServicesConfig.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Config {
class GameBalanceController;
}

namespace Orvane::Analytics {

// The remote per-service event filter ("analytic_event_services_config"), read once.
class EventsAndServicesController {
public:
    static constexpr std::string_view LogChannel = "ServiceSettings";

    explicit EventsAndServicesController(Config::GameBalanceController& gameBalance) : _gameBalance(gameBalance) { }

    bool IsEventCanBeSentForService(std::string_view eventId, std::string_view targetService);
    // Static, as the decision needs only the settings passed in.
    static bool CanBeSendEventWithId(const ServiceSettings& settings, std::string_view eventId);

private:
    // The transparent comparator std::less<> lets the lookup take a string_view without building a
    // string.
    const std::map<std::string, ServiceSettings, std::less<>>& Services();

    Config::GameBalanceController& _gameBalance;
    // Unset means not read yet; an empty map means read, with no settings found.
    std::optional<std::map<std::string, ServiceSettings, std::less<>>> _services;
};

} // namespace Orvane::Analytics
