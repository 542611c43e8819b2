#pragma once

#include "src/community/UgmcRecords.h"

#include <string>

namespace Orvane::Ugmc::Bots {

// A community bot as the app shows it, tied to the story group it was listed for.
struct BotData {
    std::string handle;
    std::string avatarUrl;
    std::string name;
    std::string id;
    std::string profileInfo;
    std::string storyGroupId;
    std::string semanticId;

    static BotData FromInfo(const Protocol::Ugmc::QlBotInfo& info, std::string storyGroupId)
    {
        BotData data;
        data.handle = info.handle;
        data.name = info.name;
        data.avatarUrl = info.avatarUrl;
        data.profileInfo = info.profileInfo;
        data.id = info.id;
        data.semanticId = info.semanticId;
        data.storyGroupId = std::move(storyGroupId);
        return data;
    }
};

} // namespace Orvane::Ugmc::Bots
