#pragma once

#include "src/core/json/JsonConverter.h"
#include "src/core/json/JsonField.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Protocol::Ugmc {

enum class KmoGender : int { Male = 0, Female = 1, NonBinary = 2, Alien = 3 };

// "Male" .. "Alien" in any letter case; false for anything else.
bool TryParseKmoGender(std::string_view name, KmoGender& gender);
std::string_view KmoGenderName(KmoGender gender);

struct QlBotStats {
    std::int32_t messagesCount = 0;
    std::int64_t userMessageCount = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&QlBotStats::messagesCount, "messagesCount"),
                            Json::Field(&QlBotStats::userMessageCount, "userMessageCount"));
    }
};

struct VrdEntityTag {
    std::string id;
    std::string name;
    std::int32_t viewOrder = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&VrdEntityTag::id, "id"), Json::Field(&VrdEntityTag::name, "name"),
                            Json::Field(&VrdEntityTag::viewOrder, "viewOrder"));
    }
};

struct QlBotInfo {
    std::string id;
    // The bot's part of community page paths.
    std::string handle;
    std::string name;
    std::string description;
    // The short text under the name.
    std::string profileInfo;
    std::string avatarUrl;
    KmoGender gender = KmoGender::Male;
    std::vector<VrdEntityTag> tags;
    // The date text as sent.
    std::string publishedAt;
    QlBotStats socialStats;
    std::string semanticId;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&QlBotInfo::id, "id"), Json::Field(&QlBotInfo::handle, "handle"),
                            Json::Field(&QlBotInfo::name, "name"), Json::Field(&QlBotInfo::description, "description"),
                            Json::Field(&QlBotInfo::profileInfo, "profileInfo"),
                            Json::Field(&QlBotInfo::avatarUrl, "avatarUrl"), Json::Field(&QlBotInfo::gender, "gender"),
                            Json::Field(&QlBotInfo::tags, "tags"), Json::Field(&QlBotInfo::publishedAt, "publishedAt"),
                            Json::Field(&QlBotInfo::socialStats, "socialStats"),
                            Json::Field(&QlBotInfo::semanticId, "semanticId"));
    }
};

struct QlUserProfileInfo {
    std::string name;
    std::string description;
    std::string iconUrl;
    std::string handle;
    // The date text as sent.
    std::string registeredAt;
    std::int32_t followersCount = 0;
    std::int32_t followingCount = 0;
    std::int32_t likesCount = 0;
    // Set by the profile screen once it has converted the name for display; never in JSON.
    bool IsNamedProcessed = false;

    // "name: ..., description: ..., ..." for logs.
    std::string ToString() const;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&QlUserProfileInfo::name, "name"), Json::Field(&QlUserProfileInfo::description, "description"),
            Json::Field(&QlUserProfileInfo::iconUrl, "iconUrl"), Json::Field(&QlUserProfileInfo::handle, "handle"),
            Json::Field(&QlUserProfileInfo::registeredAt, "registeredAt"),
            Json::Field(&QlUserProfileInfo::followersCount, "followersCount"),
            Json::Field(&QlUserProfileInfo::followingCount, "followingCount"),
            Json::Field(&QlUserProfileInfo::likesCount, "likesCount"));
    }
};

} // namespace Orvane::Protocol::Ugmc

namespace Orvane::Json {

// The service sends the gender as its number or its name; both are read, the number is written.
template <>
struct JsonConverter<Protocol::Ugmc::KmoGender> {
    static bool Read(JsonReader& reader, Protocol::Ugmc::KmoGender& value);
    static void Write(JsonWriter& writer, Protocol::Ugmc::KmoGender value);
};

} // namespace Orvane::Json
