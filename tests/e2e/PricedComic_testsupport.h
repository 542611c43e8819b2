#pragma once

#include "tests/e2e/BackEnd_testsupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Orvane::E2e {

// A comic sold by the episode, as the back end's access record describes it.
struct PricedComic {
    int id = 0;
    int price = 0;
    bool subscription = false;
    std::vector<int> episodes; // in reading order
};

// The first comic with a price and at least five episodes whose access record (the server's own)
// satisfies the condition.
inline PricedComic FindPricedComic(const BackEnd& backEnd, const std::string& token,
                                   const std::function<bool(const nlohmann::json& access)>& condition)
{
    const nlohmann::json titles = backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic&per_page=100", token)["data"];
    for (const nlohmann::json& title : titles) {
        const int id = title.at("id").get<int>();
        const nlohmann::json access = backEnd.GetJson("/api/v1/toons/" + std::to_string(id) + "/access", token);
        if (access.at("episode_price").is_null() || access.at("episodes").size() < 5 || !condition(access))
            continue;
        PricedComic found{id, access["episode_price"].get<int>(), access.at("subscription").get<bool>(), {}};
        for (const nlohmann::json& episode : access.at("episodes"))
            found.episodes.push_back(episode.at("episode_id").get<int>());
        return found;
    }
    ADD_FAILURE() << "no such comic in the catalogue";
    return {};
}

} // namespace Orvane::E2e
