/*
 * Defines the related data a library request can ask for, as bits that combine and as the names
 * sent for them.
 */
#pragma once

#include "src/backend/records/FlagSet.h"

#include <array>
#include <cstdint>

namespace Orvane::Protocol {

// Each value is its own bit, so both together are 3; a further flag would take 4.
enum class GetUsersLibraryIncludeFlags : std::int32_t {
    Genres = 1,
    Tags = 2,
};

template <>
struct IsFlagSet<GetUsersLibraryIncludeFlags> : std::true_type {
};

// The numbers repeat the enum's values, so a new flag needs an entry here and a larger array size.
inline constexpr std::array<FlagWireName, 2> GetUsersLibraryIncludeFlagsWireNames{{
    {1, "genres"},
    {2, "tags"},
}};

struct GetUsersLibraryIncludeFlagsExtensions
    : FlagSetExtensions<GetUsersLibraryIncludeFlags, GetUsersLibraryIncludeFlagsWireNames> { };

} // namespace Orvane::Protocol
