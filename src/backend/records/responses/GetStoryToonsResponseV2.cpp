/*
 * Finds a title by scanning the payload in order and parsing each entry's type text.
 */
#include "src/backend/records/responses/GetStoryToonsResponseV2.h"

namespace Orvane::Protocol {

bool GetStoryToonsResponseV2::TryGetToonByType(ToonTypeSingle type, std::shared_ptr<ToonResource>& toon) const
{
    // Cleared first, so a miss never leaves the caller's old pointer.
    toon = nullptr;
    if (!data)
        return false;
    for (const auto& candidate : *data) {
        if (candidate && ToonTypeSingleExtensions::FromString(candidate->type) == type) {
            toon = candidate;
            return true;
        }
    }
    return false;
}

} // namespace Orvane::Protocol
