/*
 * Pairs an API address with a switch that is off by default, so a record left at its defaults asks
 * for no replacement.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane {

// A replacement address of the content API.
struct ServerUrlConfig final : public Config::ConfigRecord<ServerUrlConfig> {
    bool isEnabled = false;
    // Can be empty even when the switch is on, so read both fields together.
    std::string backendApiUrl{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&ServerUrlConfig::isEnabled, "isEnabled"),
                                                 Json::Field(&ServerUrlConfig::backendApiUrl, "backendApiUrl"));
    }
};

} // namespace Orvane
