#pragma once

#include "platform/runtime/Event.h"
#include "src/commerce/ICountersManager.h"
#include "src/community/IUgmcClient.h"
#include "src/core/config/records/PlacementsConfig.h"
#include "src/engagement/IAdManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Startup {

// What services of the regular phase need from subsystems still to come (rewarded ads):
// nothing fails, nothing is open, nothing opens.

// The configured placements without an ad network: an enabled placement is ready, but no video
// ever loads, so a show fails at once.
class NoVideoAdManager final : public Engagement::IAdManager {
public:
    explicit NoVideoAdManager(const PlacementsConfig* config)
    {
        if (config != nullptr)
            for (const PlacementConfig& placement : config->placements)
                _placements.emplace_back(placement);
    }

    const Engagement::Placement* GetPlacement(std::string_view placementId) const override
    {
        for (const ConfiguredPlacement& placement : _placements)
            if (placement.Config().id == placementId)
                return &placement;
        return nullptr;
    }
    const Engagement::Placement* GetPlacementBySku(std::string_view sku) const override
    {
        for (const ConfiguredPlacement& placement : _placements)
            if (placement.Config().sku == sku)
                return &placement;
        return nullptr;
    }
    bool IsRewardedVideoAvailable(std::string_view) const override { return false; }
    void ShowRewardedVideo(const Engagement::Placement&, std::function<void(Engagement::AdResult)> callback) override
    {
        if (callback)
            callback(Engagement::AdResult::Fail);
    }

private:
    class ConfiguredPlacement final : public Engagement::Placement {
    public:
        explicit ConfiguredPlacement(PlacementConfig config) : _config(std::move(config)) { }
        const PlacementConfig& Config() const override { return _config; }
        bool IsReady() const override { return IsEnabled(); }

    private:
        PlacementConfig _config;
    };

    std::vector<ConfiguredPlacement> _placements;
};

// No counter is on screen yet.

} // namespace Orvane::Startup
