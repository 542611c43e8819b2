#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/IValidation.h"
#include "platform/di/IInitializable.h"
#include "src/core/util/TimeSpan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

inline constexpr std::int32_t DailyViewUnlimited = -1;

// One rewarded-ad placement.
struct PlacementConfig final : public Config::IValidation, public Platform::IInitializable {
    std::string id{};
    std::string sku{};
    std::int32_t dailyViewLimit = DailyViewUnlimited;
    // A time span text ("[d.]hh:mm[:ss[.fffffff]]").
    std::string cooldown{};
    // `cooldown` read when the record is initialised.
    TimeSpan CooldownTimeSpan = TimeSpan::Zero();

    bool IsEnabled() const { return dailyViewLimit != 0; }
    bool IsUnlimited() const { return dailyViewLimit == DailyViewUnlimited; }

    void Initialize() override;
    bool IsValid() override;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PlacementConfig::id, "id"), Json::Field(&PlacementConfig::sku, "sku"),
                            Json::Field(&PlacementConfig::dailyViewLimit, "dailyViewLimit"),
                            Json::Field(&PlacementConfig::cooldown, "cooldown"));
    }
};

// Rewarded-ad placements with their daily limits and cool-downs.
struct PlacementsConfig final : public Config::ConfigRecord<PlacementsConfig>,
                                public Config::IValidation,
                                public Platform::IInitializable {
    std::vector<PlacementConfig> placements{};

    static constexpr std::string_view LogChannel = "PlacementsConfig";

    void Initialize() override;
    // Every entry is checked, so each bad one is logged.
    bool IsValid() override;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&PlacementsConfig::placements, "placements"));
    }
};

} // namespace Orvane
