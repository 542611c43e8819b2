/*
 * Ties each account include flag to its wire name. A new flag needs its own bit in the enumeration
 * and an entry in the name table, whose size is written out.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

enum class AccountIncludeFlags : std::int32_t {
    Subscriptions = 1,
};

template <>
struct IsFlagSet<AccountIncludeFlags> : std::true_type {
};

inline constexpr std::array<FlagWireName, 1> AccountIncludeFlagsWireNames{{
    {1, "subscriptions"},
}};

struct AccountIncludeFlagsExtensions : FlagSetExtensions<AccountIncludeFlags, AccountIncludeFlagsWireNames> { };

} // namespace Orvane::Protocol
