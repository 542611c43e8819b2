/*
 * Gathers what a user can open in a title: prices, a subscription flag, two sets of pass fields
 * and a list of per-episode records. The daily and ad passes mirror each other, except that only
 * the ad pass has a price. JsonFields drops the "is" prefix on the wire, so isDailyPass becomes
 * daily_pass.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The user's access to one title and its episodes.
struct ToonAccessData {
    // Absent is not the same as a price of 0, so check for a value before treating it as an
    // amount.
    std::optional<int> episodePrice;
    bool isSubscription = false;
    std::optional<int> bulkPrice;
    bool isDailyPass = false;
    int dailyPassEpisodes = 0;
    int dailyPassCooldown = 0;
    std::optional<int> dailyPassTtl;
    // Decimal Unix seconds as text; absent means the pass is free now.
    std::optional<std::string> dailyPassAvailableAt;
    bool isAdPass = false;
    int adPassPrice = 0;
    int adPassEpisodes = 0;
    int adPassCooldown = 0;
    std::optional<int> adPassTtl;
    // Also text, and strings compare character by character: "9" sorts after "10", so ordering two
    // times needs parsed numbers.
    std::optional<std::string> adPassAvailableAt;
    ValueList<EpisodeAccessData> episodes;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ToonAccessData::episodePrice, "episode_price"),
                            Json::Field(&ToonAccessData::isSubscription, "subscription"),
                            Json::Field(&ToonAccessData::bulkPrice, "bulk_price"),
                            Json::Field(&ToonAccessData::isDailyPass, "daily_pass"),
                            Json::Field(&ToonAccessData::dailyPassEpisodes, "daily_pass_episodes"),
                            Json::Field(&ToonAccessData::dailyPassCooldown, "daily_pass_cooldown"),
                            Json::Field(&ToonAccessData::dailyPassTtl, "daily_pass_ttl"),
                            Json::Field(&ToonAccessData::dailyPassAvailableAt, "daily_pass_available_at"),
                            Json::Field(&ToonAccessData::isAdPass, "ad_pass"),
                            Json::Field(&ToonAccessData::adPassPrice, "ad_pass_price"),
                            Json::Field(&ToonAccessData::adPassEpisodes, "ad_pass_episodes"),
                            Json::Field(&ToonAccessData::adPassCooldown, "ad_pass_cooldown"),
                            Json::Field(&ToonAccessData::adPassTtl, "ad_pass_ttl"),
                            Json::Field(&ToonAccessData::adPassAvailableAt, "ad_pass_available_at"),
                            Json::Field(&ToonAccessData::episodes, "episodes"));
    }
};

} // namespace Orvane::Protocol
