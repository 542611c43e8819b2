#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

// A set of content types.
enum class ToonTypeFlags : std::int32_t {
    Unknown = 0,
    Comic = 1,
    Novel = 2,
    Show = 4,
    Audio = 8,
    All = 15,
};

template <>
struct IsFlagSet<ToonTypeFlags> : std::true_type {
};

// All has no entry of its own: it writes the four names.
inline constexpr std::array<FlagWireName, 4> ToonTypeFlagsWireNames{{
    {1, "comic"},
    {2, "novel"},
    {4, "show"},
    {8, "audio"},
}};

struct ToonTypeFlagsExtensions : FlagSetExtensions<ToonTypeFlags, ToonTypeFlagsWireNames> {
    // The ToonTypeSingle numbers of the set's types.
    static std::unordered_set<int> ToHashSet(ToonTypeFlags value);
};

} // namespace Orvane::Protocol
