#pragma once

#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"
#include "src/engagement/IAdManager.h"
#include "src/engagement/ads/PlacementsData.h"

#include <cstdint>

namespace Orvane {
class ITimeManager;
} // namespace Orvane

namespace Orvane::Engagement::Ads {

// A configured placement over its view data of the current account.
class Placement final : public Engagement::Placement {
public:
    Placement(const PlacementConfig& config, PlacementData& data, const ITimeManager& timeManager)
        : _timeManager(timeManager), _config(config), _data(&data)
    {
    }

    const PlacementConfig& Config() const override { return _config; }
    std::int32_t ViewsCount() const override { return _data->viewsCount; }
    TimeSpan GetCooldownRemainingTime() const override;
    bool IsReady() const override;

    void SetStateViewed(DateTime utcNow);
    // A new UTC day starts the count again.
    void RefreshViewCount(DateTime timeStampUtc);
    void UpdateData(PlacementData& data) { _data = &data; }

private:
    bool HasAnyViewsLeftToday(DateTime utcNow) const;

    const ITimeManager& _timeManager;
    const PlacementConfig& _config;
    PlacementData* _data;
};

} // namespace Orvane::Engagement::Ads
