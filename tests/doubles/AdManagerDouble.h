#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/engagement/IAdManager.h"

namespace Orvane::Engagement::Testing {

// A placement whose readiness a test sets.
class PlacementDouble final : public Placement {
public:
    const PlacementConfig& Config() const override { return config; }
    bool IsReady() const override { return ready && IsEnabled(); }
    std::int32_t ViewsCount() const override { return views; }

    PlacementConfig config;
    bool ready = true;
    std::int32_t views = 0;
};

// Placements by id, videos loaded per id, and every show recorded; a show's callback is kept for
// the test to answer unless `answer` is set.
class AdManagerDouble final : public IAdManager {
public:
    PlacementDouble& Add(const std::string& id, int dailyViewLimit)
    {
        PlacementDouble& placement = placements[id];
        placement.config.id = id;
        placement.config.dailyViewLimit = dailyViewLimit;
        return placement;
    }
    const Placement* GetPlacement(std::string_view placementId) const override
    {
        const auto it = placements.find(std::string(placementId));
        return it == placements.end() ? nullptr : &it->second;
    }
    const Placement* GetPlacementBySku(std::string_view sku) const override
    {
        for (const auto& [id, placement] : placements)
            if (placement.config.sku == sku)
                return &placement;
        return nullptr;
    }
    bool IsRewardedVideoAvailable(std::string_view placementId) const override
    {
        return loaded.count(std::string(placementId)) != 0;
    }
    void ShowRewardedVideo(const Placement& placement, std::function<void(AdResult)> callback) override
    {
        shown.push_back(placement.Config().id);
        if (onShow)
            onShow(placement);
        if (answer)
            callback(*answer);
        else
            pending = std::move(callback);
    }

    StatusType Status() const override { return status; }
    Platform::Event<StatusType>& OnStatusChanged() override { return statusChanged; }

    StatusType status = StatusType::Ok;
    Platform::Event<StatusType> statusChanged;
    std::map<std::string, PlacementDouble> placements;
    std::map<std::string, bool> loaded;
    std::vector<std::string> shown;
    std::optional<AdResult> answer;
    std::function<void(AdResult)> pending;
    // Runs before the answer, e.g. to credit the reward as the cashier would.
    std::function<void(const Placement&)> onShow;
};

} // namespace Orvane::Engagement::Testing
