/*
 * Turns the cool-down texts of the ad placements into time spans and checks that they can be read.
 * The list record passes both calls on to its entries.
 */
#include "src/core/config/records/PlacementsConfig.h"

#include "src/core/json/DateTimeFormats.h"
#include "src/core/logging/Vessik.h"

namespace Orvane {

void PlacementConfig::Initialize()
{
    const auto parsed = Json::DateTimeFormats::ParseTimeSpan(cooldown);
    // An unreadable text becomes a zero cool-down here without a message; IsValid parses the text
    // again and logs it.
    CooldownTimeSpan = parsed ? *parsed : TimeSpan::Zero();
}

bool PlacementConfig::IsValid()
{
    // No cool-down is allowed; a written one must read as a time span.
    if (cooldown.empty() || Json::DateTimeFormats::ParseTimeSpan(cooldown))
        return true;
    Vessik::LogError("Unable to parse cooldown, sku = " + sku + ", cooldown = " + cooldown,
                     PlacementsConfig::LogChannel);
    return false;
}

void PlacementsConfig::Initialize()
{
    for (PlacementConfig& placement : placements)
        placement.Initialize();
}

bool PlacementsConfig::IsValid()
{
    bool valid = true;
    // The call stands left of && so that it still runs once valid is false; swapped, the entries
    // after the first bad one would go unchecked.
    for (PlacementConfig& placement : placements)
        valid = placement.IsValid() && valid;
    if (!valid)
        Vessik::LogError("One or more placement configs are invalid", LogChannel);
    return valid;
}

} // namespace Orvane
