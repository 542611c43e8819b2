/*
 * Turns a set of type flags into the plain numbers of ToonTypeSingle by testing each flag in a
 * fixed table.
 */
#include "src/backend/records/ToonTypeFlags.h"

#include <utility>

#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Protocol {

std::unordered_set<int> ToonTypeFlagsExtensions::ToHashSet(ToonTypeFlags value)
{
    static constexpr std::array<std::pair<ToonTypeFlags, ToonTypeSingle>, 4> table{{
        {ToonTypeFlags::Comic, ToonTypeSingle::Comic},
        {ToonTypeFlags::Novel, ToonTypeSingle::Novel},
        {ToonTypeFlags::Show, ToonTypeSingle::Show},
        {ToonTypeFlags::Audio, ToonTypeSingle::Audio},
    }};
    std::unordered_set<int> result;
    // Comic and Audio (1 + 8 = 9) give {0, 3}; Unknown gives an empty set, and bits outside the
    // table are ignored.
    for (const auto& [flag, single] : table) {
        if (HasFlag(value, flag))
            result.insert(static_cast<int>(single));
    }
    return result;
}

} // namespace Orvane::Protocol
