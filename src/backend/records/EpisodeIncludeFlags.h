/*
 * Declares six combinable flags and the names they are written with in a URL.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

// Each value is a bit of its own: Media | Toon is 1 | 8 = 9, and MediaCount can be set without
// Media.
enum class EpisodeIncludeFlags : std::int32_t {
    Media = 1,
    MediaCount = 2,
    MediaExists = 4,
    Toon = 8,
    ToonCount = 16,
    ToonExists = 32,
};

template <>
struct IsFlagSet<EpisodeIncludeFlags> : std::true_type {
};

// Repeats the enum's numbers by hand, so a new flag needs a row here too.
inline constexpr std::array<FlagWireName, 6> EpisodeIncludeFlagsWireNames{{
    {1, "media"},
    {2, "mediaCount"},
    {4, "mediaExists"},
    {8, "toon"},
    {16, "toonCount"},
    {32, "toonExists"},
}};

struct EpisodeIncludeFlagsExtensions : FlagSetExtensions<EpisodeIncludeFlags, EpisodeIncludeFlagsWireNames> { };

} // namespace Orvane::Protocol
