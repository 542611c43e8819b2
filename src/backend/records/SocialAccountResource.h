/*
 * Carries one linked login between JSON and C++: JsonFields pairs the members with their wire
 * names, and the rest is plain data.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// A login linked to the account.
struct SocialAccountResource {
    int userId = 0;
    std::string provider;
    // Text, unlike the numeric userId, so the two ids cannot be compared directly.
    std::string providerUserId;
    std::string name;
    std::string nickname;
    std::string email;
    std::string avatarUrl;
    // Unlike a plain integer, this can tell a missing time from a stored 0.
    std::optional<std::int64_t> linkedAt;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&SocialAccountResource::userId, "user_id"),
                            Json::Field(&SocialAccountResource::provider, "provider"),
                            Json::Field(&SocialAccountResource::providerUserId, "provider_user_id"),
                            Json::Field(&SocialAccountResource::name, "name"),
                            Json::Field(&SocialAccountResource::nickname, "nickname"),
                            Json::Field(&SocialAccountResource::email, "email"),
                            Json::Field(&SocialAccountResource::avatarUrl, "avatar_url"),
                            Json::Field(&SocialAccountResource::linkedAt, "linked_at"));
    }
};

} // namespace Orvane::Protocol
