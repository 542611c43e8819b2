/*
 * Holds the paths of the community pages with built-in defaults, so each one works as a separate
 * override from JSON.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane::Ugmc {

// Community page paths below the community root.
struct UgmcUrlConfig final : public Config::ConfigRecord<UgmcUrlConfig> {
    std::string profileUrl = "/profile/me";
    // {handle} marks where the bot's handle belongs. The record keeps the text as it is, so the
    // marker must be replaced before the path is used, and an overriding path needs the same
    // marker.
    std::string openBotUrl = "/bots/{handle}";
    std::string createBotUrl = "/my-space/creations?create-bot=1";
    std::string communityUrl = "/";

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&UgmcUrlConfig::profileUrl, "profileUrl"),
                                                 Json::Field(&UgmcUrlConfig::openBotUrl, "openBotUrl"),
                                                 Json::Field(&UgmcUrlConfig::createBotUrl, "createBotUrl"),
                                                 Json::Field(&UgmcUrlConfig::communityUrl, "communityUrl"));
    }
};

} // namespace Orvane::Ugmc
