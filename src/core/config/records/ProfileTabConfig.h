#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>
#include <vector>

namespace Orvane {

// Banner ids of the profile's carousel.
struct ProfileTabConfig final : public Config::ConfigRecord<ProfileTabConfig> {
    std::vector<std::string> banners{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&ProfileTabConfig::banners, "banners"));
    }
};

} // namespace Orvane
