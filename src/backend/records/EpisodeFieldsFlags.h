/*
 * Declares a flag set of a single bit and the table that gives its wire name.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

enum class EpisodeFieldsFlags : std::int32_t {
    Metadata = 1,
};

// Must precede the extensions struct below, whose template accepts only enums marked this way.
template <>
struct IsFlagSet<EpisodeFieldsFlags> : std::true_type {
};

inline constexpr std::array<FlagWireName, 1> EpisodeFieldsFlagsWireNames{{
    {1, "metadata"},
}};

struct EpisodeFieldsFlagsExtensions : FlagSetExtensions<EpisodeFieldsFlags, EpisodeFieldsFlagsWireNames> { };

} // namespace Orvane::Protocol
