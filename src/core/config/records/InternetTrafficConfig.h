#pragma once

#include "src/core/config/ConfigBase.h"

namespace Orvane::Config {

// The download size the user is asked to approve before the start.
struct InternetTrafficConfig final : public Config::ConfigRecord<InternetTrafficConfig> {
    bool isEnabled = false;
    float megabytesToDownload = 0.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&InternetTrafficConfig::isEnabled, "isEnabled"),
            Json::Field(&InternetTrafficConfig::megabytesToDownload, "megabytesToDownload"));
    }
};

} // namespace Orvane::Config
