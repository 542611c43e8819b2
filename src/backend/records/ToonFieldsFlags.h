/*
 * Defines a one-bit flag set whose single value, 1, goes by the name metadata; a further flag
 * needs a bit of its own, such as 2.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

enum class ToonFieldsFlags : std::int32_t {
    Metadata = 1,
};

template <>
struct IsFlagSet<ToonFieldsFlags> : std::true_type {
};

inline constexpr std::array<FlagWireName, 1> ToonFieldsFlagsWireNames{{
    {1, "metadata"},
}};

struct ToonFieldsFlagsExtensions : FlagSetExtensions<ToonFieldsFlags, ToonFieldsFlagsWireNames> { };

} // namespace Orvane::Protocol
