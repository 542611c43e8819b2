/*
 * Finds a placement's view record by scanning the list for its id, and creates the list and the
 * record on demand.
 */
#include "src/engagement/ads/PlacementsData.h"

namespace Orvane::Engagement {

PlacementData& PlacementsData::GetOrNew(std::string_view placementId)
{
    if (!placements)
        placements.emplace();
    for (PlacementData& data : *placements)
        if (data.placementId == placementId)
            return data;
    return placements->emplace_back(PlacementData{std::string(placementId), 0, DateTime::MinValue()});
}

} // namespace Orvane::Engagement
