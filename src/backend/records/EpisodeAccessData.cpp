/*
 * Derives how an episode is opened, with free outranking a time limit.
 */
#include "src/backend/records/EpisodeAccessData.h"

namespace Orvane::Protocol {

std::string_view EpisodeAccessData::AccessType() const
{
    if (isFree)
        return "free";
    // Only the presence of the text counts; the time is neither parsed nor compared with the
    // clock.
    if (!accessExpiresAt.empty())
        return "time_pass";
    return "coins";
}

} // namespace Orvane::Protocol
