#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "src/backend/requests/EnumFlagsToUrlString.h"

namespace Orvane::Protocol {

// Opt-in for the bit operators below: specialise for each 32-bit flag set.
template <class E>
struct IsFlagSet : std::false_type {
};

template <class E>
concept FlagSetEnum = std::is_enum_v<E> && IsFlagSet<E>::value;

template <FlagSetEnum E>
constexpr E operator|(E a, E b)
{
    return static_cast<E>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
template <FlagSetEnum E>
constexpr E operator&(E a, E b)
{
    return static_cast<E>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
template <FlagSetEnum E>
constexpr E operator^(E a, E b)
{
    return static_cast<E>(static_cast<std::int32_t>(a) ^ static_cast<std::int32_t>(b));
}
template <FlagSetEnum E>
constexpr E operator~(E a)
{
    return static_cast<E>(~static_cast<std::int32_t>(a));
}
template <FlagSetEnum E>
constexpr E& operator|=(E& a, E b)
{
    return a = a | b;
}
template <FlagSetEnum E>
constexpr E& operator&=(E& a, E b)
{
    return a = a & b;
}

// True when every bit of `flag` is set in `value`.
template <FlagSetEnum E>
constexpr bool HasFlag(E value, E flag)
{
    return (value & flag) == flag;
}

// The wire-name table of one flag set and its rendering; `Table` keeps the order names are written in.
template <FlagSetEnum E, const auto& Table>
struct FlagSetExtensions {
    static constexpr std::span<const FlagWireName> StringValues{Table};

    static std::string ToUrlString(E value)
    {
        return EnumFlagsToUrlString::ToUrlString(static_cast<std::int32_t>(value), StringValues);
    }
};

} // namespace Orvane::Protocol
