#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane::Sharing {

// Whether sharing is offered and the branded domain of invite links.
struct SharingConfig final : public Config::ConfigRecord<SharingConfig> {
    bool isEnabled = true;
    std::string brandDomain{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&SharingConfig::isEnabled, "isEnabled"),
                                                 Json::Field(&SharingConfig::brandDomain, "brandDomain"));
    }
};

} // namespace Orvane::Sharing
