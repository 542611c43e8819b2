/*
 * Names the related data that can be requested along with likes and favourites, as bits that
 * combine into one value.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

enum class LikesFavoritesIncludeFlags : std::int32_t {
    Toon = 1,
    ToonMedia = 2,
    ToonTags = 4,
};

template <>
struct IsFlagSet<LikesFavoritesIncludeFlags> : std::true_type {
};

// Names come out in this order: 1|4 gives "toon,toon.tags". A new enum bit needs a row here to be
// rendered.
inline constexpr std::array<FlagWireName, 3> LikesFavoritesIncludeFlagsWireNames{{
    {1, "toon"},
    {2, "toon.media"},
    {4, "toon.tags"},
}};

struct LikesFavoritesIncludeFlagsExtensions
    : FlagSetExtensions<LikesFavoritesIncludeFlags, LikesFavoritesIncludeFlagsWireNames> { };

} // namespace Orvane::Protocol
