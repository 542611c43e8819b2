/*
 * Pairs each optional speaker part with one bit and one wire name; a set such as 5 combines media
 * (1) and mediaExists (4).
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

enum class SpeakerIncludeFlags : std::int32_t {
    Media = 1,
    MediaCount = 2,
    MediaExists = 4,
};

template <>
struct IsFlagSet<SpeakerIncludeFlags> : std::true_type {
};

// The numbers repeat the enum's values by hand, so both must change together.
inline constexpr std::array<FlagWireName, 3> SpeakerIncludeFlagsWireNames{{
    {1, "media"},
    {2, "mediaCount"},
    {4, "mediaExists"},
}};

struct SpeakerIncludeFlagsExtensions : FlagSetExtensions<SpeakerIncludeFlags, SpeakerIncludeFlagsWireNames> { };

} // namespace Orvane::Protocol
