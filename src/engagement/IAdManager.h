#pragma once

#include <string_view>

#include "src/core/config/records/PlacementsConfig.h"

namespace Orvane::Engagement {

// The rewarded-ad placements, as the reader asks for them.
class IAdManager {
public:
    virtual ~IAdManager() = default;

    // The placement's configuration; null when there is no such placement.
    virtual const PlacementConfig* GetPlacement(std::string_view placementId) const = 0;
};

} // namespace Orvane::Engagement
