#pragma once

#include <functional>
#include <string_view>

#include "src/core/config/records/PlacementsConfig.h"

namespace Orvane::Engagement {

// The outcome of a rewarded video; only Success credits the reward.
enum class AdResult : int {
    Fail = 0,
    Cancel = 1,
    Success = 2,
};

// A rewarded-ad placement: its configuration and whether it may be shown now.
class Placement {
public:
    virtual ~Placement() = default;

    virtual const PlacementConfig& Config() const = 0;
    // The daily view limit is not 0.
    bool IsEnabled() const { return Config().IsEnabled(); }
    // Enabled and no wait left (cool-down or today's views used up).
    virtual bool IsReady() const = 0;
};

// The rewarded-ad placements and their videos.
class IAdManager {
public:
    virtual ~IAdManager() = default;

    // Null when there is no such placement.
    virtual const Placement* GetPlacement(std::string_view placementId) const = 0;
    // The placement whose configured SKU is this one; null when there is none.
    virtual const Placement* GetPlacementBySku(std::string_view sku) const = 0;
    // False unless the ad service is up and a video is loaded for the placement.
    virtual bool IsRewardedVideoAvailable(std::string_view placementId) const = 0;
    // The callback receives the outcome in every case; a success counts the view and credits the
    // reward.
    virtual void ShowRewardedVideo(const Placement& placement, std::function<void(AdResult)> callback) = 0;
};

} // namespace Orvane::Engagement
