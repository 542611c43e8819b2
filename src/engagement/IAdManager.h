#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/runtime/Event.h"
#include "src/core/config/records/PlacementsConfig.h"
#include "src/core/util/TimeSpan.h"
#include "src/engagement/ads/AdResult.h"

namespace Orvane::Engagement {

// Placement ids the screens ask for.
namespace PlacementId {
inline constexpr std::string_view AdPass1 = "AdPass1";
inline constexpr std::string_view FreeCoins1 = "FreeCoins1";
} // namespace PlacementId

// A rewarded-ad placement: its configuration, today's views and whether it may be shown now.
class Placement {
public:
    virtual ~Placement() = default;

    virtual const PlacementConfig& Config() const = 0;
    const std::string& Id() const { return Config().id; }
    const std::string& Sku() const { return Config().sku; }
    std::int32_t DailyViewLimit() const { return Config().dailyViewLimit; }
    // The daily view limit is not 0.
    bool IsEnabled() const { return Config().IsEnabled(); }
    bool IsUnlimited() const { return Config().IsUnlimited(); }
    // Views counted on the day of the last view.
    virtual std::int32_t ViewsCount() const { return 0; }
    // Zero or less: no wait left.
    virtual TimeSpan GetCooldownRemainingTime() const { return TimeSpan::Zero(); }
    // Enabled and no wait left (cool-down or today's views used up).
    virtual bool IsReady() const = 0;
};

// The rewarded-ad placements and their videos.
class IAdManager {
public:
    enum class StatusType : int { Fail = 0, Ok = 1, InProgress = 2 };

    virtual ~IAdManager() = default;

    virtual StatusType Status() const { return StatusType::Ok; }
    // Raised only when the status really changes.
    virtual Platform::Event<StatusType>& OnStatusChanged() = 0;
    bool IsReady() const { return Status() == StatusType::Ok; }

    // Null when there is no such placement.
    virtual const Placement* GetPlacement(std::string_view placementId) const = 0;
    // The placement whose configured SKU is this one; null when there is none.
    virtual const Placement* GetPlacementBySku(std::string_view sku) const = 0;
    // False unless the ad service is up and a video is loaded for the placement.
    virtual bool IsRewardedVideoAvailable(std::string_view placementId) const = 0;
    // Nothing is called back when the manager is not up, the video is not loaded or the
    // placement is not ready: callers check those first. Otherwise the callback receives the
    // outcome; a rewarded view counts the view and has the reward credited.
    virtual void ShowRewardedVideo(const Placement& placement, std::function<void(AdResult)> callback) = 0;
};

} // namespace Orvane::Engagement
