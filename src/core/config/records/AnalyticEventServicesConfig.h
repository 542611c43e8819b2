/*
 * Carries a list of per-service settings as data: the record holds the list, and each entry names
 * its service, a filter mode and the event ids that go with it.
 */
#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/NamedEnumConverter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

// The numbers are written out so that reordering the enumerators cannot change a stored value.
enum class EventsFilter : std::int32_t { None = 0, DisableAll = 1, OnlySelected = 2, ExceptSelected = 3 };

// Which events one analytics service gets ("Firebase" or "Appsflyer").
struct ServiceSettings {
    std::string serviceName{};
    EventsFilter filter = EventsFilter::None;
    std::vector<std::string> eventIds{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ServiceSettings::serviceName, "serviceName"),
                            Json::Field(&ServiceSettings::filter, "filter"),
                            Json::Field(&ServiceSettings::eventIds, "eventIds"));
    }
};

// Per-service event filters of analytics.
struct AnalyticEventServicesConfig final : public Config::ConfigRecord<AnalyticEventServicesConfig> {
    // Empty by default, so without this key there are no settings for any service.
    std::vector<ServiceSettings> serviceSettingsDatas{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&AnalyticEventServicesConfig::serviceSettingsDatas, "serviceSettingsDatas"));
    }
};

} // namespace Orvane
