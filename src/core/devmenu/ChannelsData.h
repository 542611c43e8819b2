#pragma once

#include <map>
#include <string>

namespace Orvane::Cheats {

// Which log channels the developer chose to see.
struct ChannelsData {
    std::map<std::string, bool> logChannelStates;
    bool isShowAllChannels = true;
};

} // namespace Orvane::Cheats
