/*
 * Holds one spotlight slug for each content type, plus one under the key "all", each filled from
 * the JSON key of the same name.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane {

// Slug of the spotlight block offered after an episode, per content type.
struct YouMayAlsoLikeConfig final : public Config::ConfigRecord<YouMayAlsoLikeConfig> {
    // The record does not fall back to this slug when another one is empty; that choice lies with
    // the reader.
    std::string all{};
    std::string toons{};
    std::string novels{};
    std::string shows{};
    std::string audio{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&YouMayAlsoLikeConfig::all, "all"), Json::Field(&YouMayAlsoLikeConfig::toons, "toons"),
            Json::Field(&YouMayAlsoLikeConfig::novels, "novels"), Json::Field(&YouMayAlsoLikeConfig::shows, "shows"),
            Json::Field(&YouMayAlsoLikeConfig::audio, "audio"));
    }
};

} // namespace Orvane
