/*
 * Describes the account record and maps its members to the back end's snake_case JSON names. The
 * identifier comes from the base record, and balances are kept by string key instead of in
 * separate members. UserProfile holds one of these as the current account.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SocialAccountResource.h"
#include "src/backend/records/SubscriptionResource.h"

namespace Orvane::Protocol {

// The signed-in account, ghost or linked.
struct AccountInfoResource : IdResource {
    // Keys into the balances map; either may be missing there, so look them up without assuming an
    // entry.
    static constexpr std::string_view BalanceIdCoins = "coins";
    static constexpr std::string_view BalanceIdAdPasses = "ad_pass_tokens";

    std::string avatarUrl;
    std::string name;
    std::string email;
    bool isGhost = false;
    std::string ghostId;
    std::string locale;
    std::optional<std::int64_t> checkedInAt;
    std::optional<std::int64_t> createdAt;
    std::map<std::string, int> balances;
    // The list itself can be absent, so test it before going through it.
    ValueList<SocialAccountResource> socialAccounts;
    // Present only when asked for with the subscriptions include flag.
    ValueList<SubscriptionResource> subscriptions;

    // A member added to the record must be listed here as well to take part in the mapping.
    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&AccountInfoResource::avatarUrl, "avatar_url"), Json::Field(&AccountInfoResource::name, "name"),
            Json::Field(&AccountInfoResource::email, "email"), Json::Field(&AccountInfoResource::isGhost, "is_ghost"),
            Json::Field(&AccountInfoResource::ghostId, "ghost_id"), Json::Field(&AccountInfoResource::locale, "locale"),
            Json::Field(&AccountInfoResource::checkedInAt, "checked_in_at"),
            Json::Field(&AccountInfoResource::createdAt, "created_at"),
            Json::Field(&AccountInfoResource::balances, "balances"),
            Json::Field(&AccountInfoResource::socialAccounts, "social_accounts"),
            Json::Field(&AccountInfoResource::subscriptions, "subscriptions"));
    }
};

} // namespace Orvane::Protocol
